/*
 * Checks easing functions against independent double-precision formulas, then checks that a custom
 * curve can drive a tween. A table pairs each tested ease with its reference, and one loop
 * compares them at three inner points and tests the two ends for exact values. The second test
 * runs a scene frame by frame and reads the value the tween writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Reference curves written out independently (in double, in the textbook form) to check the
// engine's float versions against.
constexpr double kPi = 3.14159265358979323846;
// Sets how far the Back curves overshoot: a larger value makes them swing further past the ends.
constexpr double kS = 1.70158;

// Four parabolas that meet at height 1, where the ball hits the floor. For x = 0.5 the second
// branch applies, as 0.5 is 1.375 / 2.75, and gives 0.015625 + 0.75 = 0.765625.
double OutBounceRef(double x) {
  if (x < 1.0 / 2.75) return 7.5625 * x * x;
  if (x < 2.0 / 2.75) return 7.5625 * (x - 1.5 / 2.75) * (x - 1.5 / 2.75) + 0.75;
  if (x < 2.5 / 2.75) return 7.5625 * (x - 2.25 / 2.75) * (x - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (x - 2.625 / 2.75) * (x - 2.625 / 2.75) + 0.984375;
}

// std::function lets the table hold both lambdas and the plain bounce function.
struct EaseCase {
  Ease ease;
  std::function<double(double)> reference;
};

const EaseCase kEases[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InSine, [](double x) { return 1.0 - std::cos(x * kPi / 2.0); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2.0); }},
    {Ease::InOutSine, [](double x) { return 0.5 * (1.0 - std::cos(kPi * x)); }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return x * (2.0 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2.0 * x * x : -1.0 + (4.0 - 2.0 * x) * x; }},
    {Ease::InCubic, [](double x) { return std::pow(x, 3.0); }},
    {Ease::OutCubic, [](double x) { return std::pow(x - 1.0, 3.0) + 1.0; }},
    {Ease::InOutCubic,
     [](double x) { return x < 0.5 ? 4.0 * std::pow(x, 3.0) : 1.0 - std::pow(-2.0 * x + 2.0, 3.0) / 2.0; }},
    {Ease::InCirc, [](double x) { return 1.0 - std::sqrt(1.0 - std::pow(x, 2.0)); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1.0 - std::pow(x - 1.0, 2.0)); }},
    {Ease::InBack, [](double x) { return x * x * ((kS + 1.0) * x - kS); }},
    {Ease::OutBack, [](double x) { return (x - 1.0) * (x - 1.0) * ((kS + 1.0) * (x - 1.0) + kS) + 1.0; }},
    {Ease::InOutBack,
     [](double x) {
       // The two halves use a larger overshoot, about 2.595. At x = 0.25 the first half gives
       // about -0.0997, so values below 0 are expected.
       const double s = kS * 1.525;
       return x < 0.5 ? (std::pow(2.0 * x, 2.0) * ((s + 1.0) * 2.0 * x - s)) / 2.0
                      : (std::pow(2.0 * x - 2.0, 2.0) * ((s + 1.0) * (x * 2.0 - 2.0) + s) + 2.0) / 2.0;
     }},
    {Ease::OutElastic,
     [](double x) {
       // This formula gives 0 at x = 0 but about 1.0005 at x = 1, where the sine is 0.5 and the
       // power 1/1024.
       return std::pow(2.0, -10.0 * x) * std::sin((x * 10.0 - 0.75) * (2.0 * kPi) / 3.0) + 1.0;
     }},
    {Ease::OutBounce, OutBounceRef},
};

}  // namespace

TEST(Ease, MatchesTheStandardCurvesAndEndsExactly) {
  for (const EaseCase& c : kEases) {
    const std::string name(EnumToString(c.ease));
    // The ends are tested for equality, not against the references, so that a finished tween lands
    // precisely on its target.
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f) << name;
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f) << name;
    // These three values are exact in float, so the cast adds no error to the comparison.
    for (const double t : {0.25, 0.5, 0.75})
      EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.reference(t), 1e-5) << name << " at " << t;
  }
}

TEST(Ease, ACurveShapesTheTween) {
  Scene scene;
  // Up to 2 at a third of the time, back to 1 at the end: not a shape any named ease has.
  const AnimationCurve curve(
      {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f / 3.0f, 2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  float value = 0.0f;
  Tween::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetEase(curve);
  for (int frame = 1; frame <= 60; ++frame) {
    scene.RunFrame(1.0f / 60.0f);
    // Frame 20 is a third of the second, where the curve peaks at 2. The value is then about 20,
    // twice the tween's end value, so eased results must not be clamped to the range.
    if (frame == 20) {
      EXPECT_NEAR(value, 10.0f * curve.Evaluate(20.0f / 60.0f), 1e-3f);
    }
  }
  EXPECT_FLOAT_EQ(value, 10.0f);
}
