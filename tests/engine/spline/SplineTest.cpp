/*
 * Checks a spline component that maps t from 0 to 1 onto distance along a path through its points.
 * The fixture builds each spline in its own scene, filling in points and settings before calling
 * Rebuild, which prepares the data the Evaluate calls sample. Expected values come from simple
 * shapes whose lengths can be worked out by hand. Further tests cover transforms, copies, and
 * splines with too few points.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Compares by distance, not per component. The comparison includes equality, so a tolerance of 0
// demands an exact match, and a NaN distance fails.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_LE(glm::length(actual - expected), tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

class SplineTest : public ::testing::Test {
 protected:
  // Rebuild comes last because it has to see the final points, mode and closed flag. The reference
  // belongs to the fixture's scene and is valid only as long as that object lives.
  Spline& Make(std::vector<Vec3> positions, Spline::Interpolation interpolation, bool closed = false) {
    Spline& s = scene.CreateGameObject("road").AddComponent<Spline>();
    for (const Vec3& p : positions) s.points.push_back({p, false, Vec3(0.0f, 0.0f, 1.0f)});
    s.interpolation = interpolation;
    s.closed = closed;
    s.Rebuild();
    return s;
  }
  Scene scene;
};

const Spline::Interpolation kBoth[] = {Spline::Interpolation::Smooth, Spline::Interpolation::Linear};

TEST_F(SplineTest, StraightPathRunsByArcLength) {
  for (const Spline::Interpolation mode : kBoth) {
    SCOPED_TRACE(EnumToString(mode));
    // Unevenly spaced points: by parameter the middle would be at the second point, x = 2.
    Spline& s = Make({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, mode);
    EXPECT_NEAR(s.Length(), 10.0f, 1e-4f);
    for (const float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f}) {
      SCOPED_TRACE(t);
      // With a length of 10, t = 0.1 is 1 unit along and t = 0.5 is 5 units along, wherever the
      // middle point sits.
      ExpectNear(s.EvaluatePosition(t), Vec3(10.0f * t, 0.0f, 0.0f), 1e-3f);
      ExpectNear(s.EvaluateDirection(t), Vec3(1.0f, 0.0f, 0.0f), 1e-4f);
    }
    // An open path clamps t to its ends, unlike the closed loop tested further down.
    ExpectNear(s.EvaluatePosition(-1.0f), Vec3(0.0f), 1e-6f);
    ExpectNear(s.EvaluatePosition(2.0f), Vec3(10.0f, 0.0f, 0.0f), 1e-6f);
    // The tangent is the rate of change of position with t, so its size is the path length, where
    // the direction has length 1.
    ExpectNear(s.EvaluateTangent(0.5f), Vec3(10.0f, 0.0f, 0.0f), 1e-3f);
  }
}

TEST_F(SplineTest, LinearLShapedPathTurnsAtTheCorner) {
  Spline& s = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 2}}, Spline::Interpolation::Linear);
  EXPECT_NEAR(s.Length(), 12.0f, 1e-4f);
  // Half of 12 is 6 units, still on the first leg. The corner lies at 10/12, and 11/12 is 1 unit
  // up the second leg.
  ExpectNear(s.EvaluatePosition(0.5f), Vec3(6.0f, 0.0f, 0.0f), 1e-3f);
  ExpectNear(s.EvaluatePosition(10.0f / 12.0f), Vec3(10.0f, 0.0f, 0.0f), 1e-3f);
  ExpectNear(s.EvaluatePosition(11.0f / 12.0f), Vec3(10.0f, 0.0f, 1.0f), 1e-3f);
  ExpectNear(s.EvaluateDirection(0.0f), Vec3(1.0f, 0.0f, 0.0f), 1e-5f);
  ExpectNear(s.EvaluateDirection(1.0f), Vec3(0.0f, 0.0f, 1.0f), 1e-5f);
}

TEST_F(SplineTest, SmoothLShapedPathPassesItsPointsAtEvenSpeed) {
  Spline& s = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 2}}, Spline::Interpolation::Smooth);
  ExpectNear(s.EvaluatePosition(0.0f), Vec3(0.0f), 1e-5f);
  ExpectNear(s.EvaluatePosition(1.0f), Vec3(10.0f, 0.0f, 2.0f), 1e-4f);
  ExpectNear(s.EvaluateDirection(0.0f), Vec3(1.0f, 0.0f, 0.0f), 1e-4f);
  ExpectNear(s.EvaluateDirection(1.0f), Vec3(0.0f, 0.0f, 1.0f), 1e-4f);
  // Passing its points in order, it is at least as long as the path straight through them.
  EXPECT_GE(s.Length(), 12.0f);
  // The upper bound catches a curve that loops or bulges widely around the corner.
  EXPECT_LT(s.Length(), 13.0f);
  // It passes through the corner point: the closest sample is on it.
  float closest = 1e9f;
  // Samples lie about 0.013 apart along the curve, so the nearest is within about 0.007 of any
  // point on it. The limit of 0.02 leaves room for uneven steps.
  for (int k = 0; k <= 1000; ++k)
    closest = std::min(closest, glm::length(s.EvaluatePosition(k / 1000.0f) - Vec3(10, 0, 0)));
  EXPECT_LT(closest, 0.02f);
  // Equal steps of t are equal steps along the curve (within the arc-length table's accuracy).
  const int steps = 100;
  float shortest = 1e9f, longest = 0.0f;
  for (int k = 1; k <= steps; ++k) {
    const float d =
        glm::length(s.EvaluatePosition(k / float(steps)) - s.EvaluatePosition((k - 1) / float(steps)));
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  // Sampling by raw curve parameter would give longer steps on the 10-unit leg than on the 2-unit
  // one, and this ratio would be far above 1.
  EXPECT_LT(longest / shortest, 1.03f);
  // A hundred steps of nearly equal size must add up to about the whole length, which ties the
  // sampled positions to Length.
  EXPECT_NEAR(longest * steps, s.Length(), 0.02f * s.Length());
}

TEST_F(SplineTest, AuthoredTangentSetsTheDirectionAtAPoint) {
  Spline& s = Make({{0, 0, 0}, {10, 0, 0}}, Spline::Interpolation::Smooth);
  s.points[1].useTangent = true;
  s.points[1].tangent = Vec3(0.0f, 0.0f, 5.0f);  // only its direction counts
  // The points were edited after Make had already built the spline, so it has to be built again
  // for the tangent to count.
  s.Rebuild();
  ExpectNear(s.EvaluateDirection(1.0f), Vec3(0.0f, 0.0f, 1.0f), 1e-4f);
  // The first point has no authored tangent and still heads straight along the path.
  ExpectNear(s.EvaluateDirection(0.0f), Vec3(1.0f, 0.0f, 0.0f), 1e-4f);
  ExpectNear(s.EvaluatePosition(1.0f), Vec3(10.0f, 0.0f, 0.0f), 1e-4f);
}

// The square has sides of 4 and, with the closing side, a perimeter of 16. Values of t outside 0
// to 1 wrap: 1.25 acts as 0.25, 4 units along, and -0.25 acts as 0.75, 12 units along at the last
// point. At 0.875 the path is 14 units along, halfway down the closing side.
TEST_F(SplineTest, ClosedLoopWrapsAround) {
  Spline& s = Make({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, Spline::Interpolation::Linear, true);
  EXPECT_NEAR(s.Length(), 16.0f, 1e-4f);
  ExpectNear(s.EvaluatePosition(0.25f), Vec3(4, 0, 0), 1e-4f);
  ExpectNear(s.EvaluatePosition(1.25f), Vec3(4, 0, 0), 1e-4f);
  ExpectNear(s.EvaluatePosition(-0.25f), Vec3(0, 0, 4), 1e-4f);
  ExpectNear(s.EvaluatePosition(0.875f), Vec3(0, 0, 2), 1e-4f);  // on the closing segment
  ExpectNear(s.EvaluateDirection(0.9f), Vec3(0, 0, -1), 1e-4f);
}

TEST_F(SplineTest, FollowsItsTransform) {
  Spline& s = Make({{0, 0, 0}, {0, 0, 4}}, Spline::Interpolation::Smooth);
  Transform& t = s.transform();
  t.SetPosition(Vec3(5.0f, 1.0f, 0.0f));
  t.SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));  // forward turns to right
  t.SetLocalScale(Vec3(2.0f));
  // No rebuild needed after moving the object.
  ExpectNear(s.FirstWorldPoint(), Vec3(5.0f, 1.0f, 0.0f), 1e-5f);
  // The local length of 4 doubles to 8 under the scale and now runs along x, so the end is at 5 +
  // 8 = 13 and the middle at 5 + 4 = 9.
  ExpectNear(s.LastWorldPoint(), Vec3(13.0f, 1.0f, 0.0f), 1e-4f);
  ExpectNear(s.EvaluatePosition(1.0f), s.LastWorldPoint(), 1e-4f);
  ExpectNear(s.EvaluatePosition(0.5f), Vec3(9.0f, 1.0f, 0.0f), 1e-4f);
  ExpectNear(s.EvaluateDirection(1.0f), Vec3(1.0f, 0.0f, 0.0f), 1e-5f);
  EXPECT_NEAR(s.Length(), 8.0f, 1e-4f);
  // The local length ignores the transform, so scaling the object leaves it at 4.
  EXPECT_NEAR(s.LocalLength(), 4.0f, 1e-5f);

  // As a child, it follows its parent too.
  Transform& parent = scene.CreateGameObject("stage").transform();
  t.SetParent(&parent, false);
  // The parent is still at the origin when the child is attached, so this move alone accounts for
  // the 10 added to z.
  parent.SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  ExpectNear(s.FirstWorldPoint(), Vec3(5.0f, 1.0f, 10.0f), 1e-4f);
}

// Rebuild is not called on the template, so the copy can only report a length of 3 if it builds
// its own samples.
TEST_F(SplineTest, InstantiatedCopyKeepsItsPointsAndSamples) {
  GameObject& stage = scene.CreateTemplate("stage");
  Spline& original = stage.AddComponent<Spline>();
  original.points = {{{0, 0, 0}, false, {}}, {{0, 0, 3}, false, {}}};
  original.interpolation = Spline::Interpolation::Linear;
  GameObject& copy = scene.Instantiate(stage);
  const Spline* s = copy.GetComponent<Spline>();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->pointCount(), 2);
  EXPECT_EQ(s->interpolation, Spline::Interpolation::Linear);
  EXPECT_NEAR(s->LocalLength(), 3.0f, 1e-5f) << "rebuilt when it woke";
}

TEST_F(SplineTest, DegenerateSplinesAnswerSafely) {
  Spline& empty = Make({}, Spline::Interpolation::Smooth);
  empty.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  // With no points, the answer is the object's own position.
  ExpectNear(empty.EvaluatePosition(0.5f), Vec3(1.0f, 2.0f, 3.0f), 0.0f);
  EXPECT_EQ(empty.Length(), 0.0f);
  Spline& single = Make({{1, 0, 0}}, Spline::Interpolation::Smooth);
  ExpectNear(single.EvaluatePosition(0.7f), Vec3(1.0f, 0.0f, 0.0f), 0.0f);
  ExpectNear(single.EvaluateDirection(0.7f), Vec3(0.0f, 0.0f, 1.0f), 1e-6f);
  // Points added without a Rebuild are picked up rather than read past the old table.
  single.points.push_back({{3, 0, 0}, false, {}});
  // The path now runs from x = 1 to x = 3, so its middle is at 2. The old single-point data would
  // have given 1.
  ExpectNear(single.EvaluatePosition(0.5f), Vec3(2.0f, 0.0f, 0.0f), 1e-4f);
}

}  // namespace
