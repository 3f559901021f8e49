#pragma once
// The seedable uniform random source. Its own generator and mappings (not <random>'s
// distributions, which differ between standard libraries), so a seed plays the same everywhere.
// The integer mappings are integer arithmetic only, the same on every platform.

#include <cstdint>

namespace engine {

/// One PCG32 sequence of its own (O'Neill): for work that must not disturb, or be disturbed by,
/// the game's shared source (Random), such as building a level from a seed.
class RandomStream {
 public:
  /// PCG32's published default state, unseeded.
  RandomStream() = default;
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  /// PCG32's two-part seed: the start and which of its 2^63 sequences.
  RandomStream(uint64_t seed, uint64_t sequence) { Seed(seed, sequence); }
  /// Restarts the sequence from `seed` (sequence number `seed` too).
  void Seed(uint64_t seed) { Seed(seed, seed); }
  void Seed(uint64_t seed, uint64_t sequence);
  /// The next raw 32 bits.
  uint32_t NextUInt();
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A float in [0, 1], both ends reachable.
  float Value();

 private:
  uint64_t _state = 0x853c49e6748fea9bULL;
  uint64_t _inc = 0xda3e39cb94b95bdbULL;
};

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
