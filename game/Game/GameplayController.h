#pragma once
// One attempt at the current level: announces the start of gameplay, ends it after a delay,
// advances the level on a win, and rebuilds the level object between attempts.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/Utilities/MiniGameController.h"

class LevelControllerSimple;
class CameraController;

class GameplayController : public engine::Component {
 public:
  /// Invoked after the delay of each FinishGameplay call, with its success flag.
  engine::Event<bool> OnGameplayFinished;
  /// Invoked when gameplay starts (cars spawn, the game camera blends in).
  engine::Event<> OnGameplayStarted;

  engine::Ref<LevelControllerSimple> levelController;
  engine::Ref<MiniGameController> miniGameController;  // the mini-game host; nothing here uses it
  engine::Ref<CameraController> cameraController;

  /// True from the start of gameplay until FinishGameplay.
  bool IsActive() const { return _isActive; }
  void SetIsActive(bool active) { _isActive = active; }

  void StartGameplay();
  /// Ends gameplay: on success the level advances at once; `delay` real seconds later (the time
  /// scale does not slow it) `onFinished` runs, OnGameplayFinished is announced and a haptic plays.
  void FinishGameplay(bool success, float delay = 0.0f, std::function<void()> onFinished = {});
  /// Cuts to the start camera and rebuilds the level at the current index.
  void NextLevel();
  void RetryGameplay();
  /// Steps the level back and announces a successful finish at once.
  void PrevLevel();

  template <class V>
  void Reflect(V& v) {
    v("levelController", levelController);
    v("miniGameController", miniGameController);
    v("cameraController", cameraController);
  }

 private:
  void RestartLevel() { NextLevel(); }

  bool _isActive = false;
};
