#pragma once
// Builds plugs, sockets and combiner boxes in code for the cable tests, as a level file would
// author them: a socket is a trigger box with a seat point, a plug is a kinematic body tagged
// "CableEnd", a box is two sockets, an output plug, a label and two renderers.

#include <memory>
#include <string>
#include <vector>

#include "game/Cables/AttachPoint.h"
#include "game/Cables/CableAttachment.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cables/ChargerController.h"
#include "game/Game/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace cabletest {

constexpr float kFrame = 1.0f / 60.0f;

inline AttachPoint& MakeSocket(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                               bool startsEmpty = true, engine::Transform* parent = nullptr) {
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  go.transform().SetPosition(at);
  engine::BoxCollider& trigger = go.AddComponent<engine::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = engine::Vec3(1.0f);
  engine::GameObject& seat = scene.CreateGameObject(name + " seat", &go.transform());
  seat.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  seat.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  AttachPoint& socket = go.AddComponent<AttachPoint>();
  socket.connectPoint = &seat.transform();
  socket.isEmpty = startsEmpty;
  return socket;
}

inline CableEndPoint& MakePlug(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                               int volt, ColorType color = ColorType::Red,
                               engine::Transform* parent = nullptr) {
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  go.tag = "CableEnd";
  go.transform().SetPosition(at);
  engine::SphereCollider& sphere = go.AddComponent<engine::SphereCollider>();
  sphere.radius = 0.2f;
  go.AddComponent<engine::Rigidbody>().isKinematic = true;
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  auto idle = std::make_shared<engine::Material>();
  idle->name = "plug idle";
  renderer.SetSharedMaterial(idle);
  CableEndPoint& plug = go.AddComponent<CableEndPoint>();
  plug.volt = volt;
  plug.colorType = color;
  plug.collider = &sphere;
  plug._renderer = &renderer;
  plug._activeMat = std::make_shared<engine::Material>();
  plug._activeMat->name = "plug active";
  plug._activeMat->SetColor("_EmissionColor", {0.0f, 0.0f, 0.0f, 0.5f});
  return plug;
}

inline void Frames(engine::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) scene.RunFrame(kFrame);
}

/// Puts a plug into a socket's volume; the claim happens in the frame this runs.
inline void PlugInto(engine::Scene& scene, CableEndPoint& plug, const AttachPoint& socket) {
  plug.transform().SetPosition(socket.transform().position());
  Frames(scene, 1);
}

/// Frames from a claim to the switch-on of a box: 36 frames of 1/60 s make the 0.6 s.
constexpr int kCompletionFrames = 36;

// The colour table of the tests: every colour alone, and two mixes stored one way round only.
constexpr engine::Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Rgba kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Rgba kPurple{0.5f, 0.0f, 0.5f, 1.0f};
constexpr engine::Rgba kOrange{1.0f, 0.5f, 0.0f, 1.0f};
constexpr engine::Rgba kBoxStart{0.2f, 0.2f, 0.2f, 1.0f};

/// A GameManager holding the test colour tables. It is switched off before its first frame, so
/// it serves the tables without starting the game flow.
inline GameManager& MakeColorTables(engine::Scene& scene) {
  GameManager& manager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
  manager.SetEnabled(false);
  manager.colorMix[ColorMixData(ColorType::Red, ColorType::Red)] = kRed;
  manager.colorMix[ColorMixData(ColorType::Blue, ColorType::Blue)] = kBlue;
  manager.colorMix[ColorMixData(ColorType::Yellow, ColorType::Yellow)] = kYellow;
  manager.colorMix[ColorMixData(ColorType::Red, ColorType::Blue)] = kPurple;
  manager.colorMix[ColorMixData(ColorType::Red, ColorType::Yellow)] = kOrange;
  return manager;
}

/// The parts of a box built by MakeBox; they live as long as the scene.
struct TestBox {
  CableAttachment* box = nullptr;
  AttachPoint* input0 = nullptr;
  AttachPoint* input1 = nullptr;
  CableEndPoint* output = nullptr;
  engine::Text* label = nullptr;
  engine::MeshRenderer* body = nullptr;
  engine::MeshRenderer* colorPart = nullptr;
  std::shared_ptr<engine::Material> on;
  std::shared_ptr<engine::Material> off;

  /// "_Color" of the part that shows the cable colour.
  engine::Rgba ShownColor() const { return colorPart->sharedMaterial()->color(); }
  /// The output plug's glow.
  engine::Rgba Glow() const { return output->_activeMat->GetColor("_EmissionColor"); }
};

/// A box around `center`: input 0 one unit left, input 1 one unit right, its output plug two units
/// forward. The box object is woken only once every field is set, as instantiating a level does.
inline TestBox MakeBox(engine::Scene& scene, const std::string& name, CableAttachment::OperationType op,
                       const engine::Vec3& center, int outputVolt = 3,
                       ColorType outputColor = ColorType::Yellow, engine::Transform* parent = nullptr) {
  TestBox t;
  t.input0 = &MakeSocket(scene, name + " in0", center + engine::Vec3(-1.0f, 0.0f, 0.0f), true, parent);
  t.input1 = &MakeSocket(scene, name + " in1", center + engine::Vec3(1.0f, 0.0f, 0.0f), true, parent);
  t.output = &MakePlug(scene, name + " out", center + engine::Vec3(0.0f, 0.0f, 2.0f), outputVolt, outputColor,
                       parent);
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  go.SetActive(false);
  go.transform().SetPosition(center);
  t.body = &go.AddComponent<engine::MeshRenderer>();
  t.colorPart =
      &scene.CreateGameObject(name + " colour", &go.transform()).AddComponent<engine::MeshRenderer>();
  auto colorAsset = std::make_shared<engine::Material>();
  colorAsset->SetColor(kBoxStart);
  t.colorPart->SetSharedMaterial(colorAsset);
  t.label = &scene.CreateGameObject(name + " label", &go.transform()).AddComponent<engine::Text>();
  t.on = std::make_shared<engine::Material>();
  t.on->name = "box on";
  t.off = std::make_shared<engine::Material>();
  t.off->name = "box off";
  t.box = &go.AddComponent<CableAttachment>();
  t.box->operationType = op;
  t.box->renderer = t.body;
  t.box->attachPoints = {t.input0, t.input1};
  t.box->cableEndPoint = t.output;
  t.box->cableVoltText = t.label;
  t.box->attachmentRenderer = t.colorPart;
  t.box->onMaterial = t.on;
  t.box->offMaterial = t.off;
  go.SetActive(true);
  return t;
}

/// A charger on its own socket, with a label; it subscribes to the socket in its first frame.
inline ChargerController& MakeCharger(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                                      int volt, engine::Transform* parent = nullptr) {
  AttachPoint& socket = MakeSocket(scene, name + " socket", at, true, parent);
  ChargerController& charger = scene.CreateGameObject(name, parent).AddComponent<ChargerController>();
  charger.attachPoint = &socket;
  charger.cableVoltText =
      &scene.CreateGameObject(name + " label", &charger.transform()).AddComponent<engine::Text>();
  charger.volt = volt;
  return charger;
}

/// The info lines of a log capture: what chargers write.
inline std::vector<std::string> InfoLines(const engine::Log::Capture& capture) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& e : capture.Entries())
    if (e.level == engine::LogLevel::Info) lines.push_back(e.text);
  return lines;
}

/// A fresh in-memory store for the test's lifetime.
struct MemoryStore {
  MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
  ~MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
};

}  // namespace cabletest
