#pragma once
// Builds a playable level in code, as a level file would author it: the game shell (manager, camera rig,
// gameplay controller, level list), a level root with its LevelManager and CarStageController
// (lots, spawn and finish points, target volts), and a car template with its socket, canvas,
// countdown image, volt label, colour swatch, body and indicator renderers and explosion.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Cables/CableTestScene.h"
#include "game/Cars/CarController.h"
#include "game/Cars/CarStageController.h"
#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "game/Levels/LevelManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace cartest {

using cabletest::kFrame;
using engine::Vec3;

/// One charging lot: where it is, which way it faces (degrees about Y) and whether it starts full.
struct LotLayout {
  Vec3 position{0.0f};
  float yaw = 0.0f;
  bool isFull = false;
};

struct LevelLayout {
  LevelManager::LevelType levelType = LevelManager::LevelType::Default;
  bool isCarDestroyed = false;
  std::vector<LotLayout> lots{LotLayout{}};
  std::vector<int> volts{6};
  // 12 units along X to the first lot's line: a one-second first leg.
  Vec3 spawn{-12.0f, 0.0f, -6.0f};
  Vec3 finish{0.0f, 0.0f, 30.0f};
};

/// The car template's shared materials, to compare against what a car shows.
struct CarMaterials {
  std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> burn = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> fill = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> indicator = std::make_shared<engine::Material>();
};

inline engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                 const Vec3& local = Vec3(0.0f)) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
  go.transform().SetLocalPosition(local);
  return go;
}

inline CarController& MakeCarTemplate(engine::Scene& scene, const CarMaterials& materials) {
  engine::GameObject& root = scene.CreateTemplate("Car");
  CarController& car = root.AddComponent<CarController>();

  engine::MeshRenderer& body = Child(scene, root, "Body").AddComponent<engine::MeshRenderer>();
  body.SetSharedMaterial(materials.body);
  engine::MeshRenderer& indicator =
      Child(scene, root, "Indicator", {0.0f, 1.0f, 0.0f}).AddComponent<engine::MeshRenderer>();
  indicator.SetSharedMaterial(materials.indicator);
  engine::GameObject& display = Child(scene, root, "ChargeDisplay", {0.0f, 2.0f, 0.0f});

  engine::GameObject& socketObject = Child(scene, root, "Socket", {0.0f, 0.5f, 1.5f});
  engine::BoxCollider& trigger = socketObject.AddComponent<engine::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = Vec3(1.0f);
  engine::GameObject& seat = Child(scene, socketObject, "Seat", {0.0f, 0.3f, 0.0f});
  AttachPoint& socket = socketObject.AddComponent<AttachPoint>();
  socket.connectPoint = &seat.transform();
  socket.isEmpty = true;

  engine::GameObject& canvas = Child(scene, root, "Canvas", {0.0f, 3.0f, 0.0f});
  engine::Image& timer = Child(scene, canvas, "Timer").AddComponent<engine::Image>();
  timer.type = engine::Image::Type::Filled;
  engine::Text& label = Child(scene, canvas, "Volt").AddComponent<engine::Text>();
  engine::Image& swatch = Child(scene, canvas, "Swatch").AddComponent<engine::Image>();
  engine::Text& letters = Child(scene, swatch.gameObject(), "Letters").AddComponent<engine::Text>();
  engine::GameObject& warning = Child(scene, canvas, "Over Volt Warning");
  engine::Image& fuse = Child(scene, warning, "Fuse").AddComponent<engine::Image>();
  fuse.type = engine::Image::Type::Filled;

  engine::ParticleSystem& explosion = Child(scene, root, "Explosion").AddComponent<engine::ParticleSystem>();
  explosion.playOnAwake = false;
  explosion.loop = false;

  car.voltText = &label;
  car.attachPoint = &socket;
  car.timer = &timer;
  car.canvas = &canvas;
  car.gradient.SetKeys(
      {{engine::Rgba(0.0f, 1.0f, 0.0f, 1.0f), 1.0f}, {engine::Rgba(1.0f, 0.0f, 0.0f, 1.0f), 0.0f}}, {});
  car.explode = &explosion;
  car.burnMat = materials.burn;
  car.renderer = &body;
  car.fillRender = &indicator;
  car.colorPicker = &swatch;
  car.swatchLabel = &letters;
  car.fillMaterial = materials.fill;
  car.cutOffStart = 0.2f;
  car.cutOffEnd = 0.9f;
  car.chargeDisplay = &display.transform();
  car.overVoltWarning = &warning;
  car.overVoltFuse = &fuse;
  return car;
}

inline engine::GameObject& MakeLevelTemplate(engine::Scene& scene, const LevelLayout& layout,
                                             CarController& carTemplate) {
  engine::GameObject& root = scene.CreateTemplate("Level");
  LevelManager& level = root.AddComponent<LevelManager>();
  level.levelType = layout.levelType;
  level.isCarDestroyed = layout.isCarDestroyed;

  engine::GameObject& stageObject = Child(scene, root, "Cars");
  CarStageController& stage = stageObject.AddComponent<CarStageController>();
  for (size_t i = 0; i < layout.lots.size(); ++i) {
    engine::GameObject& lot = Child(scene, stageObject, "Lot " + std::to_string(i), layout.lots[i].position);
    lot.transform().SetLocalEulerAngles({0.0f, layout.lots[i].yaw, 0.0f});
    stage.carLots.push_back({&lot.transform(), layout.lots[i].isFull});
  }
  stage.carTemplates.push_back(&carTemplate);
  stage.carSpawnPositions.push_back(&Child(scene, stageObject, "Spawn", layout.spawn).transform());
  engine::GameObject& finish = Child(scene, stageObject, "Finish", layout.finish);
  stage.carFinishPositions.push_back(&finish.transform());
  for (int volt : layout.volts) stage.targetVolts.push_back({volt, {}});
  return root;
}

/// A scene with the game shell and one level, played through the real game flow.
class CarLevelTest : public ::testing::Test {
 protected:
  cabletest::MemoryStore store;
  engine::Scene scene;
  CarMaterials materials;
  engine::Ref<GameManager> manager;
  engine::Ref<GameplayController> gameplay;
  engine::Ref<LevelControllerSimple> levelList;

  /// Builds the shell and the level, opens the menu (the level is instantiated) and runs the
  /// frame in which the level starts. Gameplay has not started yet.
  void Build(const LevelLayout& layout, uint64_t seed = 7) {
    engine::Random::InitState(seed);
    CarController& carTemplate = MakeCarTemplate(scene, materials);
    engine::GameObject& levelTemplate = MakeLevelTemplate(scene, layout, carTemplate);

    engine::GameObject& game = scene.CreateGameObject("Game");
    GameplayController& gc = Child(scene, game, "Gameplay").AddComponent<GameplayController>();
    LevelControllerSimple& lc = Child(scene, game, "Levels").AddComponent<LevelControllerSimple>();
    lc.levels.push_back(&levelTemplate);
    gc.levelController = &lc;
    CameraController& cameras = Child(scene, game, "Cameras").AddComponent<CameraController>();
    cameras.brain = &Child(scene, game, "Main Camera").AddComponent<engine::CameraBrain>();
    cameras.startCamera = &Child(scene, game, "Start Camera").AddComponent<engine::VirtualCamera>();
    cameras.gameCamera = &Child(scene, game, "Game Camera").AddComponent<engine::VirtualCamera>();
    gc.cameraController = &cameras;
    GameManager& gm = game.AddComponent<GameManager>();
    gm.gameplayController = &gc;
    gm.voltColor[6] = engine::Rgba(0.1f, 0.2f, 0.9f, 1.0f);
    gm.colorMix[ColorMixData(ColorType::Red, ColorType::Blue)] = gm.voltColor[6];
    gm.colorMix[ColorMixData(ColorType::Blue, ColorType::Blue)] = engine::Rgba(0.3f, 0.5f, 0.9f, 1.0f);
    manager = &gm;
    gameplay = &gc;
    levelList = &lc;
    Frame();  // Loading
    manager->OpenMenu();
    Frame();  // the level's Start: the lots listen for the start of gameplay
  }

  void StartGameplay() { manager->StartGameplay(); }
  void Frame() { scene.RunFrame(kFrame); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
  }
  /// Runs frames until `done` holds; returns the seconds that took, or fails after `limit` s.
  float RunUntil(const std::function<bool()>& done, float limit = 60.0f) {
    for (int frame = 0; frame <= static_cast<int>(limit * 60.0f); ++frame) {
      if (done()) return static_cast<float>(frame) * kFrame;
      Frame();
    }
    ADD_FAILURE() << "condition not reached within " << limit << " s";
    return limit;
  }

  CarStageController& Stage() const {
    return *levelList->currentLevel->GetComponentInChildren<CarStageController>();
  }
  /// The live cars, in creation order. Good for the current frame only.
  std::vector<CarController*> Cars() const {
    std::vector<CarController*> cars;
    scene.FindObjectsOfType<CarController>(cars, true);
    return cars;
  }
  static bool Parked(const CarController& car) { return car.canvas->activeSelf() && !car.HasLeft(); }
  static void PlugInto(CableEndPoint& plug, const CarController& car) {
    plug.transform().SetPosition(car.attachPoint->transform().position());
  }
  int SavedLevel() const { return Save::LevelSaveData::GetLevel(); }
};

}  // namespace cartest
