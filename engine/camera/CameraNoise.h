#pragma once
// Procedural shake for the virtual camera on the same object.
//
// Each axis is a sum of three sines with unrelated frequencies and seeded phases, so the motion
// looks irregular yet is the same on every run. The shake moves the camera along its own axes
// and turns it about them; both scale with amplitudeGain, and an amplitudeGain of 0 stops it
// exactly. frequencyGain speeds the shake up without a jump: the noise runs on its own clock.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraNoise final : public Component {
 public:
  /// Multiplies both amplitudes; 0 = no shake. The knob the game turns for a shake.
  float amplitudeGain = 1.0f;
  /// Multiplies the speed of the shake's clock.
  float frequencyGain = 1.0f;
  /// Base shake frequency, cycles per second.
  float frequency = 8.0f;
  /// Largest movement along the camera's right, up and forward axes at gain 1, world units.
  Vec3 positionAmplitude{0.05f, 0.05f, 0.0f};
  /// Largest turn about the camera's x, y, z axes at gain 1, degrees.
  Vec3 rotationAmplitude{0.5f, 0.5f, 0.25f};
  /// Picks the phases; two cameras with different seeds shake differently.
  int seed = 1;

  /// Runs the noise clock by `deltaTime` seconds (times frequencyGain). The brain calls this for
  /// the cameras it shows.
  void Advance(float deltaTime);
  /// This moment's movement, in the camera's own axes, world units.
  Vec3 PositionOffset() const;
  /// This moment's turn, Euler degrees about the camera's own axes.
  Vec3 RotationOffset() const;
  /// Seconds on the noise clock.
  double noiseTime() const { return _time; }

  template <class V>
  void Reflect(V& v) {
    v("amplitudeGain", amplitudeGain);
    v("frequencyGain", frequencyGain);
    v("frequency", frequency);
    v("positionAmplitude", positionAmplitude);
    v("rotationAmplitude", rotationAmplitude);
    v("seed", seed);
  }

 private:
  /// A value in -1..1 for channel 0..5 (three position axes, then three rotation axes).
  float Channel(int channel) const;

  // Double, so that a camera left shaking for hours keeps a smooth phase.
  double _time = 0.0;
};

}  // namespace engine
