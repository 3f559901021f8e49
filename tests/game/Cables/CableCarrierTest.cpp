// The rope's rest length kept in proportion to the distance between the cable's ends.
#include "game/Cables/CableCarrier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CableTestScene.h"

using namespace cabletest;
using engine::Vec3;

namespace {

class CableCarrierTest : public ::testing::Test {
 protected:
  /// A cable from the origin to an end `startDistance` along x, with a rope of `restLength`.
  void MakeCable(float startDistance, float restLength) {
    engine::GameObject& source = scene.CreateGameObject("source");
    engine::GameObject& plug = scene.CreateGameObject("plug");
    plug.transform().SetPosition({startDistance, 0.0f, 0.0f});
    engine::GameObject& cable = scene.CreateGameObject("cable");
    rope = &cable.AddComponent<engine::Rope>();
    rope->SetRestLength(restLength);
    rope->startAttachment = &source.transform();
    rope->endAttachment = &plug.transform();
    engine::RopeCursor& cursor = cable.AddComponent<engine::RopeCursor>();
    CableCarrier& carrier = plug.AddComponent<CableCarrier>();
    carrier.startPoint = &source.transform();
    carrier.ropeCursor = &cursor;
    carrier.rope = rope;
    end = &plug.transform();
    Frames(scene, 1);
  }
  /// Puts the end `distance` from the start, runs a frame and reads the rest length.
  float LengthAt(float distance) {
    end->SetPosition({distance, 0.0f, 0.0f});
    Frames(scene, 1);
    return rope->restLength();
  }

  engine::Scene scene;
  engine::Rope* rope = nullptr;
  engine::Transform* end = nullptr;
};

struct Move {
  float distance;
  float restLength;
};

}  // namespace

// Ends 2 apart with a rest length of 3: 1.5 units of rope per unit of distance, asked for only
// when the end has moved more than 0.1 since the last change.
TEST_F(CableCarrierTest, KeepsTheStartingProportionInStepsOfMoreThanOneTenth) {
  MakeCable(2.0f, 3.0f);
  EXPECT_FLOAT_EQ(rope->restLength(), 3.0f);
  const Move moves[] = {
      {3.0f, 4.5f},                                  // one unit further
      {3.1f, 4.5f},  {2.9f, 4.5f},                   // within 0.1 of the last change
      {3.05f, 4.5f}, {3.15f, 4.725f},                // creeping: measured from the last change
      {2.0f, 3.0f},                                  // back at the start, the starting length
      {1.95f, 3.0f}, {1.0f, 1.5f},
      {1.1f, 1.65f},                                 // in floats 1.1 - 1.0 is a hair over 0.1: a step
      {1.15f, 1.65f}, {1.19f, 1.65f},                // within 0.1 of the last change
      {0.5f, 0.75f},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.distance);
    EXPECT_NEAR(LengthAt(m.distance), m.restLength, 1e-4f);
  }
}

// Ends however close, but apart, give the proportion at once: 0.05 apart with a rest length of 3
// is 60 units of rope per unit of distance.
TEST_F(CableCarrierTest, EndsStartingCloseTogetherTakeTheirProportionAtOnce) {
  MakeCable(0.05f, 3.0f);
  const Move moves[] = {{0.1f, 3.0f}, {0.14f, 3.0f}, {0.2f, 12.0f}, {0.05f, 3.0f}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.distance);
    EXPECT_NEAR(LengthAt(m.distance), m.restLength, 1e-3f);
  }
}

// Ends at the same point have no proportion: the authored length stays until the ends are more
// than a step apart, and the proportion is taken there.
TEST_F(CableCarrierTest, EndsStartingTogetherKeepTheAuthoredLengthUntilApart) {
  MakeCable(0.0f, 3.0f);
  const Move moves[] = {{0.0f, 3.0f}, {0.05f, 3.0f}, {0.1f, 3.0f}, {2.0f, 3.0f}, {3.0f, 4.5f}, {2.0f, 3.0f}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.distance);
    const float length = LengthAt(m.distance);
    ASSERT_TRUE(std::isfinite(length));
    EXPECT_NEAR(length, m.restLength, 1e-4f);
  }
}
