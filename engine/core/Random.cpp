#include "engine/core/Random.h"

namespace engine {
namespace {

RandomStream g_rng;  // the shared source

}  // namespace

// PCG32 (O'Neill): small, fast and well distributed.
uint32_t RandomStream::NextUInt() {
  const uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _inc;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void RandomStream::Seed(uint64_t seed, uint64_t sequence) {
  _state = 0;
  _inc = (sequence << 1u) | 1u;
  NextUInt();
  _state += seed;
  NextUInt();
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift: an unbiased-enough map of 32 bits onto the span.
  const uint64_t scaled = (static_cast<uint64_t>(NextUInt()) * span) >> 32u;
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(scaled));
}

float RandomStream::Value() {
  // 24 bits of mantissa over 2^24 - 1 steps, so both 0 and 1 can come up.
  return static_cast<float>(NextUInt() >> 8u) / 16777215.0f;
}

void Random::InitState(uint64_t seed) { g_rng.Seed(seed); }

uint32_t Random::NextUInt() { return g_rng.NextUInt(); }

int Random::Range(int minInclusive, int maxExclusive) { return g_rng.Range(minInclusive, maxExclusive); }

float Random::Value() { return g_rng.Value(); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
