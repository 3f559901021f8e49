/*
 * Works out the eases that EvaluateEase does not handle inline, one formula per case, with u as
 * the time left for the mirrored Out shapes. The exact ends come from EvaluateEase: OutElastic
 * alone would give about 1.0005 at t = 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Overshoot of the back eases (about 10 % past the end).
constexpr float kBack = 1.70158f;
// This larger value dips about 20 %, which InOutBack halves to the same 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas, each shifted to its own low point; neighbours meet at 1, as at t = 1 / d, where
// n / (d * d) = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateCurvedEase(Ease ease, float t) {
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::InSine:
      return 1.0f - std::cos(t * Math::Pi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * Math::Pi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(Math::Pi * t) - 1.0f) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float s = 2.0f * t;
        return s * s * ((kBackInOut + 1.0f) * s - kBackInOut) * 0.5f;
      }
      const float s = 2.0f * t - 2.0f;
      return (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::OutElastic:
      // Swings around 1 with a period of 0.3, halving every 0.1.
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * Math::Pi / 3.0f)) + 1.0f;
    case Ease::OutBounce:
      return OutBounce(t);
    default:  // the polynomial eases are worked out by EvaluateEase itself
      return t;
  }
}

}  // namespace engine
