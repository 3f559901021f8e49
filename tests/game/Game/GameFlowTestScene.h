#pragma once
// The game shell built in code as the main scene authors it: manager, gameplay controller, level
// list with three level templates, and the camera rig.

#include <memory>
#include <string>

#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/services/Haptics.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"

namespace flowtest {

constexpr float kFrame = 1.0f / 60.0f;

struct Shell {
  engine::Scene scene;
  GameManager* manager = nullptr;
  GameplayController* gameplay = nullptr;
  LevelControllerSimple* levels = nullptr;
  CameraController* cameras = nullptr;
  engine::VirtualCamera* startCamera = nullptr;
  engine::VirtualCamera* gameCamera = nullptr;
  engine::CameraBrain* brain = nullptr;

  /// `savedLevel` is written to a fresh in-memory store first (0 = leave the key absent).
  explicit Shell(int savedLevel = 0, int levelCount = 3) {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    if (savedLevel > 0) engine::KeyValueStore::Default().SetInt("Level", savedLevel);
    engine::Haptics::Reset();
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);

    engine::GameObject& rig = scene.CreateGameObject("CameraRig");
    startCamera =
        &scene.CreateGameObject("StartCamera", &rig.transform()).AddComponent<engine::VirtualCamera>();
    startCamera->priority = 10;
    engine::GameObject& game = scene.CreateGameObject("GameCamera", &rig.transform());
    gameCamera = &game.AddComponent<engine::VirtualCamera>();
    gameCamera->priority = 9;
    game.AddComponent<engine::CameraNoise>();
    engine::GameObject& main = scene.CreateGameObject("Main Camera");
    brain = &main.AddComponent<engine::CameraBrain>();

    // Created in this order so that the manager's first frame comes first, as in the scene file.
    engine::GameObject& managerObject = scene.CreateGameObject("GameManager");
    engine::GameObject& gameplayObject = scene.CreateGameObject("GameplayController");
    engine::GameObject& levelObject = scene.CreateGameObject("Levels");
    levels = &levelObject.AddComponent<LevelControllerSimple>();
    for (int i = 0; i < levelCount; ++i)
      levels->levels.push_back(&scene.CreateTemplate("Level " + std::to_string(i)));
    // Authored fields are in place before Awake, as a scene file sets them.
    auto rigController = std::make_unique<CameraController>();
    rigController->startCamera = startCamera;
    rigController->gameCamera = gameCamera;
    rigController->brain = brain;
    cameras = static_cast<CameraController*>(&rig.AddComponent(std::move(rigController)));
    gameplay = &gameplayObject.AddComponent<GameplayController>();
    gameplay->levelController = levels;
    gameplay->cameraController = cameras;
    auto m = std::make_unique<GameManager>();
    m->gameplayController = gameplay;
    manager = static_cast<GameManager*>(&managerObject.AddComponent(std::move(m)));
  }

  ~Shell() { engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(kFrame);
  }
  /// Frames for `seconds` of real time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  /// The name of the level instance now in the scene, or "" when there is none.
  std::string CurrentLevelName() const {
    engine::GameObject* level = levels->currentLevel.Get();
    return level ? level->name : "";
  }
};

}  // namespace flowtest
