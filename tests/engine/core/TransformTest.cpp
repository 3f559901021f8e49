#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(MathTest, LeftHandedYUpTurnsAndEulerOrder) {
  // +90 about Y turns forward into right.
  ExpectVec(Math::Euler(0.0f, 90.0f, 0.0f) * Math::Forward, Math::Right);
  // +90 about X turns forward down (the nose dips), +90 about Z turns right up.
  ExpectVec(Math::Euler(90.0f, 0.0f, 0.0f) * Math::Forward, {0.0f, -1.0f, 0.0f});
  ExpectVec(Math::Euler(0.0f, 0.0f, 90.0f) * Math::Right, Math::Up);
  // z, then x, then y: the y turn is applied last, in world space.
  const Quat q = Math::Euler(30.0f, 60.0f, 10.0f);
  const Quat manual = Math::AngleAxis(60.0f, Math::Up) * Math::AngleAxis(30.0f, Math::Right) *
                      Math::AngleAxis(10.0f, Math::Forward);
  EXPECT_NEAR(std::fabs(glm::dot(q, manual)), 1.0f, 1e-5f);
}

// Euler skips the sine and cosine of a +0 turn, and keeps its last answer for the same degrees
// asked again; the result is still, bit for bit, the product of the three turns about the axes,
// whether asked once, twice in a row or after another (+0 and -0 are different degrees).
TEST(MathTest, EulerIsTheProductOfTheThreeTurnsBitForBit) {
  const Vec3 cases[] = {{0.0f, 0.0f, 0.0f},  {-0.0f, 0.0f, 0.0f},   {0.0f, 1.5f, 0.0f},
                        {0.0f, -1.5f, 0.0f}, {-0.0f, 90.0f, -0.0f}, {30.0f, 0.0f, 0.0f},
                        {0.0f, 0.0f, -45.0f}, {30.0f, 60.0f, 10.0f}, {359.9f, -0.0f, 1e-30f}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const Vec3& e : cases) {
      const Quat full = Math::AngleAxis(e.y, Math::Up) * Math::AngleAxis(e.x, Math::Right) *
                        Math::AngleAxis(e.z, Math::Forward);
      for (int ask = 0; ask < 2; ++ask) {
        const Quat fast = Math::Euler(e);
        EXPECT_EQ(std::memcmp(&full, &fast, sizeof(Quat)), 0) << e.x << " " << e.y << " " << e.z << " ask " << ask;
      }
    }
  }
}

TEST(MathTest, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 60, 10}, {350, 270, 45}, {89, 10, 0}, {10, 180, 300}, {270, 45, 0}};
  for (const Vec3& e : cases) {
    const Quat q = Math::Euler(e);
    const Quat back = Math::Euler(Math::EulerAngles(q));
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectVec(Math::EulerAngles(Math::Euler(30.0f, 60.0f, 10.0f)), {30.0f, 60.0f, 10.0f}, 1e-3f);
  ExpectVec(Math::EulerAngles(Math::Euler(-90.0f, 0.0f, 0.0f)), {270.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST(MathTest, LookRotationAndSignedAngle) {
  ExpectVec(Math::LookRotation(Math::Right) * Math::Forward, Math::Right);
  ExpectVec(Math::LookRotation(Math::Right) * Math::Up, Math::Up);
  ExpectVec(Math::LookRotation({0.0f, 0.0f, -1.0f}) * Math::Right, {-1.0f, 0.0f, 0.0f});
  // From forward to right is a clockwise quarter turn about up (seen from above): +90.
  EXPECT_NEAR(Math::SignedAngle(Math::Forward, Math::Right, Math::Up), 90.0f, 1e-4f);
  EXPECT_NEAR(Math::SignedAngle(Math::Right, Math::Forward, Math::Up), -90.0f, 1e-4f);
  EXPECT_NEAR(Math::Angle(Math::Forward, -Math::Forward), 180.0f, 1e-3f);
}

TEST(TransformTest, WorldAndLocalPlacementThroughTheHierarchy) {
  Scene scene;
  Transform& parent = scene.CreateGameObject("parent").transform();
  Transform& child = scene.CreateGameObject("child", &parent).transform();
  parent.SetPosition({10.0f, 0.0f, 0.0f});
  parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
  parent.SetLocalScale(Vec3(2.0f));
  child.SetLocalPosition({0.0f, 0.0f, 1.0f});
  ExpectVec(child.position(), {12.0f, 0.0f, 0.0f});  // local forward of a parent facing right, scaled 2
  ExpectVec(child.forward(), Math::Right);
  ExpectVec(parent.InverseTransformPoint(child.position()), {0.0f, 0.0f, 1.0f});
  ExpectVec(parent.TransformDirection(Math::Forward), Math::Right);

  child.SetPosition({10.0f, 4.0f, 0.0f});  // world write, through the parent's scale
  ExpectVec(child.localPosition(), {0.0f, 2.0f, 0.0f});
  parent.SetPosition({0.0f, 0.0f, 0.0f});  // moving the parent moves the cached child
  ExpectVec(child.position(), {0.0f, 4.0f, 0.0f});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
  Scene scene;
  Transform& a = scene.CreateGameObject("a").transform();
  Transform& b = scene.CreateGameObject("b").transform();
  Transform& item = scene.CreateGameObject("item").transform();
  b.SetPosition({5.0f, 0.0f, 0.0f});
  b.SetEulerAngles({0.0f, 90.0f, 0.0f});
  item.SetPosition({1.0f, 2.0f, 3.0f});
  item.SetParent(&b, true);
  ExpectVec(item.position(), {1.0f, 2.0f, 3.0f});
  ExpectVec(item.forward(), Math::Forward);
  item.SetParent(&a, false);
  ExpectVec(item.position(), item.localPosition());
  EXPECT_EQ(a.childCount(), 1);
  EXPECT_EQ(b.childCount(), 0);
  // Children keep their order; a cycle is refused.
  Transform& second = scene.CreateGameObject("second", &a).transform();
  EXPECT_EQ(a.GetChild(1), &second);
  second.SetSiblingIndex(0);
  EXPECT_EQ(a.GetChild(0), &second);
  a.SetParent(&item);
  EXPECT_EQ(a.parent(), nullptr);
}

TEST(TransformTest, LookAtTurnsForwardTowardsThePoint) {
  Scene scene;
  Transform& t = scene.CreateGameObject("t").transform();
  t.SetPosition({1.0f, 0.0f, 1.0f});
  t.LookAt({1.0f, 0.0f, -5.0f});
  ExpectVec(t.forward(), {0.0f, 0.0f, -1.0f});
  ExpectVec(t.up(), Math::Up);
}
