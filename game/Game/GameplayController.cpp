#include "game/Game/GameplayController.h"

#include "game/Game/CameraController.h"
#include "game/Game/LevelControllerSimple.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(GameplayController, "GameplayController");

void GameplayController::StartGameplay() {
  _isActive = true;
  if (!OnGameplayStarted.IsEmpty()) OnGameplayStarted.Invoke();
}

void GameplayController::FinishGameplay(bool success, float delay, std::function<void()> onFinished) {
  _isActive = false;
  if (success) {
    if (LevelControllerSimple* levels = levelController.Get()) {
      levels->IncreaseLevel();
    } else {
      engine::Log::Error(name() + ": GameplayController.levelController is not set");
    }
  }
  engine::Tween::DelayedCall(
      delay,
      [this, success, onFinished] {
        if (onFinished) onFinished();
        if (!OnGameplayFinished.IsEmpty()) OnGameplayFinished.Invoke(success);
        if (success) {
          engine::Haptics::PlaySuccess();
        } else {
          engine::Haptics::PlayFailure();
        }
      },
      true)
      .SetLink(*this);
}

void GameplayController::NextLevel() {
  if (CameraController* cameras = cameraController.Get()) {
    cameras->ActivateStartCamera();
  } else {
    engine::Log::Error(name() + ": GameplayController.cameraController is not set");
  }
  if (LevelControllerSimple* levels = levelController.Get()) {
    levels->PrepareNewLevel();
  } else {
    engine::Log::Error(name() + ": GameplayController.levelController is not set");
  }
}

void GameplayController::RetryGameplay() {
  _isActive = true;
  NextLevel();
}

void GameplayController::PrevLevel() {
  if (LevelControllerSimple* levels = levelController.Get()) levels->DecreaseLevel();
  if (!OnGameplayFinished.IsEmpty()) OnGameplayFinished.Invoke(true);
  engine::Haptics::PlaySuccess();
}
