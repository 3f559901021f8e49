#pragma once
// The seedable uniform random source. Its own generator and mappings (not <random>'s
// distributions, which differ between standard libraries), so a seed plays the same everywhere.

#include <cstdint>

namespace engine {

class Random {
 public:
  /// Restarts the sequence from `seed`.
  static void InitState(uint64_t seed);
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive], both ends reachable.
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1], both ends reachable.
  static float Value();
  /// The next raw 32 bits.
  static uint32_t NextUInt();
};

}  // namespace engine
