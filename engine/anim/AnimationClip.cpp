/*
 * Maps a state's running time into the clip's length, wrapping or clamping it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

float AnimationClip::Length() const {
  // A positive length wins even over longer curves.
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const Curve& c : curves) last = std::max(last, c.curve.EndTime());
  return last;
}

float AnimationClip::SampleTime(float stateSeconds) const {
  const float len = Length();
  // Keeps a zero length from reaching Repeat.
  if (len <= 0.0f) return 0.0f;
  if (loop) return Math::Repeat(stateSeconds, len);
  return std::clamp(stateSeconds, 0.0f, len);
}

}  // namespace engine
