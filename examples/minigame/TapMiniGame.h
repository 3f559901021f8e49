#pragma once
// The smallest mini-game: tap the screen tapsNeeded times before the time runs out. Started on its
// first frame, completed on the last tap, failed when the time is up.

#include "game/Utilities/MiniGame.h"

namespace Demos {

class TapMiniGame : public MiniGame {
 public:
  /// Taps that win the mini-game.
  int tapsNeeded = 3;
  /// Seconds of scaled time to make them in.
  float timeLimit = 3.0f;

  /// Taps counted so far.
  int taps() const { return _taps; }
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
  /// Counts the touches that began this frame; raises OnMiniGameCompleted on the last one needed
  /// or OnMiniGameFailed when the time is up.
  void Update() override;

 private:
  int _taps = 0;
  float _timeLeft = 0.0f;
  bool _playing = false;
};

}  // namespace Demos
