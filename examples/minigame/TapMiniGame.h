#pragma once
// The smallest mini-game: tap the screen tapsNeeded times before the time runs out. Started on its
// first frame, completed on the last tap, failed when the time is up. The clock starts with the
// first tap, so a player who has just seen the game appear is never out of time before acting.

#include "game/Utilities/MiniGame.h"

namespace Demos {

class TapMiniGame : public MiniGame {
 public:
  /// Taps that win the mini-game.
  int tapsNeeded = 3;
  /// Seconds of scaled time to make them in, from the first tap.
  float timeLimit = 4.0f;

  /// Taps counted so far.
  int taps() const { return _taps; }
  /// Seconds left on the clock (timeLimit until the first tap).
  float timeLeft() const { return _timeLeft; }
  /// True once the first tap has started the clock.
  bool IsClockRunning() const { return _clockRunning; }
  /// True from the start until it is completed or failed.
  bool IsPlaying() const { return _playing; }

  template <class V>
  void Reflect(V& v) {
    v("tapsNeeded", tapsNeeded);
    v("timeLimit", timeLimit);
  }

 protected:
  /// Raises OnMiniGameStarted (the host has subscribed by now).
  void Start() override;
  /// Counts the touches that began this frame (the first starts the clock); raises
  /// OnMiniGameCompleted on the last one needed or OnMiniGameFailed when the time is up.
  void Update() override;

 private:
  int _taps = 0;
  float _timeLeft = 0.0f;
  bool _playing = false;
  bool _clockRunning = false;
};

}  // namespace Demos
