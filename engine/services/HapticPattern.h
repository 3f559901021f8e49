#pragma once
// A vibration pattern: a named list of pulses, each a strength held for a time. A pulse of
// strength 0 is a pause.

#include <string>
#include <vector>

namespace engine {

struct HapticPattern {
  struct Pulse {
    /// How long the pulse lasts, in seconds.
    float seconds = 0.0f;
    /// Motor strength in 0..1; 0 is a pause.
    float strength = 0.0f;
  };

  /// Identifies the pattern in recordings and logs ("Success", "Failure").
  std::string name;
  std::vector<Pulse> pulses;

  /// Total length in seconds.
  float Duration() const {
    float total = 0.0f;
    for (const Pulse& pulse : pulses) total += pulse.seconds;
    return total;
  }
};

}  // namespace engine
