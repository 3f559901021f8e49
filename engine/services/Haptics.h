#pragma once
// The haptics facility: a global on/off switch (the player's vibration setting) and the patterns
// the game plays. Every request is recorded, played or suppressed, so tests can read what the
// player would have felt. Main thread only.
//
//   Haptics::SetEnabled(vibrationOn);
//   Haptics::PlaySuccess();

#include <memory>
#include <vector>

#include "engine/services/HapticPattern.h"
#include "engine/services/HapticsBackend.h"

namespace engine {

class Haptics {
 public:
  /// One request to play a pattern, as recorded.
  struct Played {
    HapticPattern pattern;
    /// True when haptics were disabled, so the backend was not asked to play it.
    bool suppressed = false;
  };

  /// The most recent requests kept in Recorded(); older ones are dropped.
  static constexpr size_t maxRecorded = 256;

  /// Turns haptics on or off for the whole game (on at start). Turning off stops the backend.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  /// Two quick light taps, the second stronger: a won level.
  static void PlaySuccess();
  /// Three heavy buzzes: a lost level.
  static void PlayFailure();
  /// Plays `pattern` when enabled; records it either way.
  static void Play(const HapticPattern& pattern);

  static const HapticPattern& SuccessPattern();
  static const HapticPattern& FailurePattern();

  /// Who plays the patterns; shared with the caller, null for none (the default).
  static void SetBackend(std::shared_ptr<HapticsBackend> backend);
  /// Requests since the last ClearRecorded(), oldest first.
  static const std::vector<Played>& Recorded();
  static void ClearRecorded();
  /// Back to the start state: enabled, no backend, nothing recorded (tests).
  static void Reset();
};

}  // namespace engine
