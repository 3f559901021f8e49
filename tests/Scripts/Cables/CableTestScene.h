/*
 * Gives the cable tests ready-made sockets and plugs, a fixed-step frame runner and a guard for
 * saved values. MakeSocket and MakePlug create their objects in the caller's scene and return the
 * cable component, which a test can adjust further before Frames advances that scene. MemoryStore
 * works apart from any scene, through the default KeyValueStore.
 */
#pragma once
// Builds plugs and sockets in code for the cable tests, as a level file would author them: a
// socket is a trigger box with a seat point, a plug is a kinematic body tagged "CableEnd".

#include <memory>
#include <string>

#include "Scripts/Cables/AttachPoint.h"
#include "Scripts/Cables/CableEndPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/KeyValueStore.h"

namespace cabletest {

constexpr float kFrame = 1.0f / 60.0f;

inline AttachPoint& MakeSocket(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                               bool startsEmpty = true) {
  engine::GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(at);
  engine::BoxCollider& trigger = go.AddComponent<engine::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = engine::Vec3(1.0f);
  // The seat is a child, so its pose is relative to the socket: with the socket at (2, 0, 0) it
  // sits at (2, 0.5, 0).
  engine::GameObject& seat = scene.CreateGameObject(name + " seat", &go.transform());
  seat.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  seat.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  AttachPoint& socket = go.AddComponent<AttachPoint>();
  socket.connectPoint = &seat.transform();
  // False marks the socket as taken without putting a plug in it.
  socket.isEmpty = startsEmpty;
  return socket;
}

inline CableEndPoint& MakePlug(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                               int volt, ColorType color = ColorType::Red) {
  engine::GameObject& go = scene.CreateGameObject(name);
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
  // A different material from the idle one, so a test can tell by pointer or name which of the two
  // the renderer shows.
  plug._activeMat = std::make_shared<engine::Material>();
  plug._activeMat->name = "plug active";
  plug._activeMat->SetColor("_EmissionColor", {0.0f, 0.0f, 0.0f, 0.5f});
  return plug;
}

inline void Frames(engine::Scene& scene, int count) {
  for (int i = 0; i < count; ++i) scene.RunFrame(kFrame);
}

/// A fresh in-memory store for the test's lifetime.
struct MemoryStore {
  MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
  // Installs another empty store instead of the earlier default, so values written in one test do
  // not reach the next.
  ~MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
};

}  // namespace cabletest
