/*
 * Each update counts new touches before it takes time off the clock, so a winning tap in the frame
 * where time would run out still wins.
 */
#include "examples/minigame/TapMiniGame.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Demos {

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<TapMiniGame>("Demos.TapMiniGame");
}  // namespace

void TapMiniGame::Start() {
  _taps = 0;
  _timeLeft = timeLimit;
  _playing = true;
  _clockRunning = false;
  OnMiniGameStarted.Invoke(this);
}

void TapMiniGame::Update() {
  if (!_playing) return;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    if (engine::Input::GetTouch(i).phase != engine::TouchPhase::Began) continue;
    ++_taps;
    _clockRunning = true;
    engine::Log::Info("tap " + engine::ToString(_taps) + " of " + engine::ToString(tapsNeeded));
    if (_taps >= tapsNeeded) {
      // Cleared before the event, so the game already reads as over to its handlers.
      _playing = false;
      OnMiniGameCompleted.Invoke(this);
      return;
    }
  }
  if (!_clockRunning) return;
  // The frame of the first tap already costs its own delta time.
  _timeLeft -= engine::Time::DeltaTime();
  if (_timeLeft <= 0.0f) {
    _timeLeft = 0.0f;
    _playing = false;
    OnMiniGameFailed.Invoke(this);
  }
}

}  // namespace Demos
