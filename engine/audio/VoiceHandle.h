#pragma once
// A handle to a sound started by Audio::Play: a value (voice index and generation), cheap to copy
// and safe to keep across frames. It reads as stopped once the sound ends, is stopped, or its
// voice is taken by a newer sound; every call on a stopped handle does nothing.

#include <cstdint>

namespace engine {

class VoiceHandle {
 public:
  constexpr VoiceHandle() = default;

  /// True while the sound is still playing on its voice (also while audio is paused).
  bool IsPlaying() const;
  /// Stops the sound at once.
  void Stop() const;
  /// Playback rate: 1 as authored, 2 an octave up. Clamped to 0.25..4.
  void SetPitch(float pitch) const;
  /// The share of the sound's own volume it plays at now, 0..1 (the bus volume still applies).
  void SetVolume(float fraction) const;

 private:
  friend class Audio;
  constexpr VoiceHandle(int voice, uint32_t generation) : _voice(voice), _generation(generation) {}
  int _voice = -1;
  uint32_t _generation = 0;
};

}  // namespace engine
