#include "engine/services/HapticSequencer.h"

#include <algorithm>

namespace engine {

void HapticSequencer::Start(const HapticPattern& pattern, double nowSeconds) {
  _count = std::min(static_cast<int>(pattern.pulses.size()), maxPulses);
  for (int i = 0; i < _count; ++i) _pulses[static_cast<size_t>(i)] = pattern.pulses[static_cast<size_t>(i)];
  _next = 0;
  _start = nowSeconds;
  _end = nowSeconds;
}

bool HapticSequencer::IsPlaying(double nowSeconds) const {
  return _next < _count || nowSeconds < _end;
}

bool HapticSequencer::Next(double nowSeconds, HapticPattern::Pulse& pulse) {
  if (_next >= _count || nowSeconds < _end) return false;
  // Skip the pulses that ended before now; the one under way at `now` is played for what is left.
  while (_next < _count) {
    const HapticPattern::Pulse& p = _pulses[static_cast<size_t>(_next)];
    const double end = _end + static_cast<double>(p.seconds);
    ++_next;
    if (end > nowSeconds) {
      pulse.strength = p.strength;
      pulse.seconds = static_cast<float>(end - nowSeconds);
      _end = end;
      return true;
    }
    _end = end;
  }
  return false;
}

}  // namespace engine
