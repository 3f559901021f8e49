#include "engine/core/Random.h"

namespace engine {
namespace {

// PCG32 (O'Neill): small, fast and well distributed.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  void Seed(uint64_t seed) {
    state = 0;
    inc = (seed << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};

Pcg32 g_rng;

}  // namespace

void Random::InitState(uint64_t seed) { g_rng.Seed(seed); }

uint32_t Random::NextUInt() { return g_rng.Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift: an unbiased-enough map of 32 bits onto the span.
  const uint64_t scaled = (static_cast<uint64_t>(g_rng.Next()) * span) >> 32u;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(scaled));
}

float Random::Value() {
  // 24 bits of mantissa over 2^24 - 1 steps, so both 0 and 1 can come up.
  return static_cast<float>(g_rng.Next() >> 8u) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
