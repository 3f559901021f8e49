#pragma once
// Steps a haptic pattern through time for a backend whose motors take one pulse at a time
// (controller rumble): told the time once a frame, it says when the next pulse starts.

#include <array>

#include "engine/services/HapticPattern.h"

namespace engine {

class HapticSequencer {
 public:
  /// Pulses of a pattern followed; later ones are dropped.
  static constexpr int maxPulses = 16;

  /// Starts `pattern` at `nowSeconds`, replacing any under way.
  void Start(const HapticPattern& pattern, double nowSeconds);
  void Stop() {
    _count = 0;
    _next = 0;
  }
  /// True until the last pulse has started and run out.
  bool IsPlaying(double nowSeconds) const;

  /// The pulse due at `nowSeconds`, if one is: its strength and the seconds it runs for (cut
  /// short by how late this call comes). Pulses whose time passed entirely between two calls are
  /// skipped. Call once a frame; returns false while the current pulse still runs.
  bool Next(double nowSeconds, HapticPattern::Pulse& pulse);

 private:
  std::array<HapticPattern::Pulse, maxPulses> _pulses{};
  int _count = 0;
  int _next = 0;
  double _start = 0.0;
  double _end = 0.0;  // when the next pulse is due
};

}  // namespace engine
