/*
 * Checks that a curve answers with a usable value however odd its keys or the time asked for.
 * Curves are built directly from keys or through Loaded, which follows the path of a deserialised
 * asset: Reflect fills the keys, then OnAfterDeserialize puts them in order. The tests then
 * evaluate at NaN, at both infinities and at ordinary times, and look at where NaN keys end up.
 */
#include "engine/render/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes keys as a loader does, through Reflect, then runs the after-load hook.
struct KeyWriter {
  // Handed to Reflect as its visitor; it assigns these keys to the field it is called with,
  // whatever that field's name.
  std::vector<Keyframe> keys;
  template <class T>
  void operator()(const char*, T& field) {
    field = keys;
  }
};
// The hook must run after Reflect, since the keys arrive here in the order written, which some
// cases leave unsorted on purpose.
AnimationCurve Loaded(std::vector<Keyframe> keys) {
  AnimationCurve curve;
  KeyWriter writer{std::move(keys)};
  curve.Reflect(writer);
  curve.OnAfterDeserialize();
  return curve;
}

TEST(AnimationCurve, AnyTimeOnAnyCurveGivesAValueOfItsKeys) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float atNaN, atMinusInf, atPlusInf;
    float probe, atProbe;
  };
  // The line gives 1 + 0.5 * 2 = 2 at its probe. In the huge tangent case, slope times length is
  // 1e30 * 2e30 = 2e60, and keys at -3e38 and 3e38 lie 6e38 apart; both exceed a float's maximum
  // of about 3.4e38, and the value of the left key is expected.
  const Case cases[] = {
      {"line", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f), 1.0f, 1.0f, 3.0f, 0.5f, 2.0f},
      {"one key", AnimationCurve({{0.5f, 7.0f, 0.0f, 0.0f}}), 7.0f, 7.0f, 7.0f, 0.5f, 7.0f},
      // A key whose time is not a number is kept but takes no part.
      {"NaN key", Loaded({{kNaN, 100.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 2.0f, 2.0f}, {1.0f, 3.0f, 2.0f, 2.0f}}), 1.0f,
       1.0f, 3.0f, 0.5f, 2.0f},
      {"only NaN keys", Loaded({{kNaN, 4.0f, 0.0f, 0.0f}, {kNaN, 5.0f, 0.0f, 0.0f}}), 4.0f, 4.0f, 4.0f, 0.5f, 4.0f},
      // Keys at infinite times hold their finite neighbour's value.
      {"infinite ends", Loaded({{kInf, 9.0f, 0.0f, 0.0f}, {-kInf, -9.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}),
       -9.0f, -9.0f, 9.0f, 0.5f, 0.0f},
      // Tangents that are not numbers step; slopes too steep for a float do not overflow.
      {"NaN tangent", AnimationCurve({{0.0f, 1.0f, 0.0f, kNaN}, {1.0f, 3.0f, 0.0f, 0.0f}}), 1.0f, 1.0f, 3.0f, 0.5f,
       1.0f},
      {"huge tangent", AnimationCurve({{0.0f, 1.0f, 0.0f, 1e30f}, {2e30f, 3.0f, 1e30f, 0.0f}}), 1.0f, 1.0f, 3.0f,
       1e30f, 1.0f},
      {"keys too far apart", AnimationCurve({{-3e38f, 1.0f, 0.0f, 0.0f}, {3e38f, 3.0f, 0.0f, 0.0f}}), 1.0f, 1.0f,
       3.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NaN compares unequal to everything, so these exact checks also fail if Evaluate returns NaN.
    EXPECT_EQ(c.curve.Evaluate(kNaN), c.atNaN);
    EXPECT_EQ(c.curve.Evaluate(-kInf), c.atMinusInf);
    EXPECT_EQ(c.curve.Evaluate(kInf), c.atPlusInf);
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.probe), c.atProbe);
    for (float t : {-1e30f, -1.0f, 0.0f, 0.25f, 0.999f, 1.0f, 2.0f, 1e30f, std::numeric_limits<float>::denorm_min()})
      EXPECT_TRUE(std::isfinite(c.curve.Evaluate(t))) << "at " << t;
  }
}

TEST(AnimationCurve, NaNKeysSortLastAndEndTimeIgnoresThem) {
  const AnimationCurve curve = Loaded({{kNaN, 1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  // The NaN key still counts towards the length, although EndTime passes over it.
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 1.0f);
  EXPECT_EQ(curve.keys()[1].time, 2.0f);
  EXPECT_TRUE(std::isnan(curve.keys()[2].time));
  EXPECT_EQ(curve.StartTime(), 1.0f);
  EXPECT_EQ(curve.EndTime(), 2.0f);
  AnimationCurve added = curve;
  // 1.5 belongs between 1 and 2, so the new key must land at index 1 even with a NaN key at the
  // end.
  added.AddKey({1.5f, 5.0f, 0.0f, 0.0f});
  EXPECT_EQ(added.keys()[1].time, 1.5f);
  EXPECT_EQ(added.Evaluate(1.5f), 5.0f);
}

}  // namespace
