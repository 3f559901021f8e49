#include "engine/camera/CameraNoise.h"

#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Frequency ratios with no simple relation, so the sum never visibly repeats; weights sum to 1 so
// a channel stays within -1..1.
constexpr double kRatios[3] = {1.0, 2.137, 3.719};
constexpr double kWeights[3] = {0.5, 0.3, 0.2};

// A phase in [0, 2 pi) from the seed, the channel and the octave (an integer hash).
double Phase(int seed, int channel, int octave) {
  uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(channel * 16 + octave + 1) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<double>(h) / 4294967296.0 * 2.0 * 3.14159265358979323846;
}
}  // namespace

void CameraNoise::Advance(float deltaTime) {
  _time += static_cast<double>(deltaTime) * frequencyGain;
}

float CameraNoise::Channel(int channel) const {
  double sum = 0.0;
  for (int k = 0; k < 3; ++k)
    sum += kWeights[k] *
           std::sin(2.0 * 3.14159265358979323846 * frequency * kRatios[k] * _time + Phase(seed, channel, k));
  return static_cast<float>(sum);
}

Vec3 CameraNoise::PositionOffset() const {
  return Vec3(Channel(0), Channel(1), Channel(2)) * positionAmplitude * amplitudeGain;
}

Vec3 CameraNoise::RotationOffset() const {
  return Vec3(Channel(3), Channel(4), Channel(5)) * rotationAmplitude * amplitudeGain;
}

}  // namespace engine
