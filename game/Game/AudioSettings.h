#pragma once
// The player's Sound and Music switches, kept in the persistent store under keys of their own
// ("IsSoundEnabled", "IsMusicEnabled": 1 on, 0 off; on when absent), and applied to the audio
// layer's effects and music buses.

#include <string_view>

class AudioSettings {
 public:
  static constexpr std::string_view IsSoundEnabledKey = "IsSoundEnabled";
  static constexpr std::string_view IsMusicEnabledKey = "IsMusicEnabled";

  static bool IsSoundEnabled();
  static bool IsMusicEnabled();
  /// Stores the switch and applies it at once.
  static void SetSoundEnabled(bool enabled);
  static void SetMusicEnabled(bool enabled);
  /// Applies both stored switches to the audio layer (at start).
  static void Apply();
};
