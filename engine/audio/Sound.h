#pragma once
// One authored sound: a clip with the volume it plays at and how much its pitch may wander, so
// that a sound heard often does not sound mechanical. Components hold it as a field:
//
//   "plugSeat": {"clip": "audio/plug-seat.wav", "volume": 0.8, "pitchVariation": 0.05}

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

struct Sound {
  /// Shared with every sound naming the same file; empty (or a clip without samples) is silent.
  std::shared_ptr<AudioClip> clip;
  /// Gain in 0..1 before the bus volume.
  float volume = 1.0f;
  /// Each play picks a pitch in 1 +- pitchVariation (0.05: up to 5 % higher or lower).
  float pitchVariation = 0.0f;

  /// True when playing it can be heard: a clip with samples.
  bool IsAudible() const { return clip && !clip->IsEmpty(); }

  template <class V>
  void Reflect(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitchVariation", pitchVariation);
  }
};

}  // namespace engine
