/*
 * Drives a rope with its cursor through whole scene frames and checks where its particles end up.
 * The fixture hangs one cable between two transforms; each test changes an end, the length or the
 * floor, runs frames at 60 per second and reads the positions back. Checks of a settled shape come
 * after 600 or more frames, ten simulated seconds, because the rope needs time to lose its swing.
 * Attached ends are compared exactly, while lengths and sags get a tolerance.
 */
#include "engine/rope/Rope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/rope/RopeCursor.h"

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class RopeTest : public ::testing::Test {
 protected:
  // The ends are 2 apart at height 5 and the rope is 3 long, so one unit of slack makes it sag.
  // Tests that measure sag as 5 - LowestY() rely on this height.
  void SetUp() override {
    start = &scene.CreateGameObject("source").transform();
    end = &scene.CreateGameObject("plug").transform();
    start->SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    end->SetPosition(Vec3(2.0f, 5.0f, 0.0f));
    GameObject& cable = scene.CreateGameObject("cable");
    rope = &cable.AddComponent<Rope>();
    cursor = &cable.AddComponent<RopeCursor>();
    rope->startAttachment = *start;
    rope->endAttachment = *end;
    rope->SetRestLength(3.0f);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(Frame);
  }

  float LowestY() const {
    // Starts at infinity so that the first particle always replaces it.
    float y = INFINITY;
    for (const Vec3& p : rope->positions()) y = std::min(y, p.y);
    return y;
  }

  // Largest distance any particle moved over one more frame.
  float Motion() {
    // A copy, not a reference: the frame run next moves the particles this is compared with.
    const std::vector<Vec3> before = rope->positions();
    Run(1);
    float most = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
      most = std::max(most, glm::length(rope->positions()[i] - before[i]));
    return most;
  }

  Scene scene;
  Transform* start = nullptr;
  Transform* end = nullptr;
  Rope* rope = nullptr;
  RopeCursor* cursor = nullptr;
};

TEST_F(RopeTest, EndsStayOnTheirAttachments) {
  Run(60);
  ASSERT_EQ(rope->positions().size(), 24u);
  // Exact equality is meant: an attached end is placed on its transform, not merely pulled towards
  // it.
  EXPECT_EQ(rope->positions().front(), start->position());
  EXPECT_EQ(rope->positions().back(), end->position());
  end->SetPosition(Vec3(1.0f, 4.0f, 2.0f));
  Run(1);
  EXPECT_EQ(rope->positions().back(), end->position());
  EXPECT_EQ(rope->positions().front(), start->position());
}

TEST_F(RopeTest, SettlesUnderGravityAtItsRestLength) {
  Run(600);
  // The tolerance is one percent of the rest length, which leaves room for a little stretch under
  // the rope's own weight.
  EXPECT_NEAR(rope->CurrentLength(), 3.0f, 0.03f);
  EXPECT_LT(LowestY(), 5.0f - 0.5f) << "it sags";
  EXPECT_LT(Motion(), 1e-4f) << "and comes to rest";
  // It hangs in the vertical plane of its ends, lowest in the middle.
  for (const Vec3& p : rope->positions()) EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  const Vec3 middle = rope->positions()[rope->positions().size() / 2];
  EXPECT_NEAR(middle.x, 1.0f, 0.1f);
}

TEST_F(RopeTest, LongerRestLengthHangsLower) {
  Run(600);
  const float sag3 = 5.0f - LowestY();
  // The argument is the new total length, not a difference: 4 makes the rope 4 long, and the later
  // 2.5 shortens it below the original 3.
  cursor->ChangeLength(4.0f);
  EXPECT_EQ(rope->restLength(), 4.0f);
  Run(600);
  const float sag4 = 5.0f - LowestY();
  EXPECT_NEAR(rope->CurrentLength(), 4.0f, 0.04f);
  EXPECT_GT(sag4, sag3 + 0.2f);
  cursor->ChangeLength(2.5f);
  Run(600);
  EXPECT_NEAR(rope->CurrentLength(), 2.5f, 0.03f);
  EXPECT_LT(5.0f - LowestY(), sag3);
}

TEST_F(RopeTest, ALongRopeLiesOnItsFloor) {
  rope->hasFloor = true;
  rope->floorHeight = 4.6f;
  rope->radius = 0.1f;
  cursor->ChangeLength(5.0f);  // would hang well below 4.6 without the floor
  Run(600);
  // The particles are the centre line, so contact is at floorHeight + radius = 4.6 + 0.1 = 4.7.
  EXPECT_NEAR(LowestY(), 4.7f, 1e-4f) << "it rests on the floor, a radius above it";
  EXPECT_LT(Motion(), 1e-3f) << "and lies still";
  const int resting =
      static_cast<int>(std::count_if(rope->positions().begin(), rope->positions().end(),
                                     [](const Vec3& p) { return std::abs(p.y - 4.7f) < 1e-4f; }));
  EXPECT_GT(resting, 2) << "a stretch of it lies along the floor";
}

TEST_F(RopeTest, FreeEndHangsStraightDown) {
  rope->endAttachment.Reset();
  // With one end free nothing holds the rope sideways, so all 3 units hang below the source and
  // the tip comes to y = 5 - 3 = 2.
  Run(600);
  const Vec3 tip = rope->positions().back();
  EXPECT_NEAR(tip.x, 0.0f, 1e-3f);
  EXPECT_NEAR(tip.y, 5.0f - 3.0f, 0.03f);
}

TEST_F(RopeTest, StaysFiniteThroughHitchesAndFastDrags) {
  for (int frame = 0; frame < 600; ++frame) {
    if (frame == 300) scene.RunFrame(0.5f);   // a hitch (the frame clock caps it)
    if (frame == 400) rope->Simulate(10.0f);  // a far longer stall, past the clock's cap
    // A plug dragged fast in circles.
    const float a = static_cast<float>(frame) * 0.3f;
    // The plug circles the source at distance 2, within the rope's reach of 3. At 0.3 radians a
    // frame it travels about 0.6 units each frame, or 36 a second.
    end->SetPosition(Vec3(2.0f * std::cos(a), 5.0f, 2.0f * std::sin(a)));
    scene.RunFrame(Frame);
    for (const Vec3& p : rope->positions())
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << frame;
    // Some stretch is accepted during such a drag, but at twice the rest length, 6 units, the rope
    // counts as blown up.
    ASSERT_LT(rope->CurrentLength(), 3.0f * 2.0f) << frame;
  }
  EXPECT_EQ(rope->positions().back(), end->position());
}

TEST_F(RopeTest, ShortFramesStillFollowTheAttachments) {
  Run(10);
  end->SetPosition(Vec3(2.5f, 5.0f, 0.0f));
  scene.RunFrame(1.0f / 1000.0f);  // shorter than one step
  EXPECT_EQ(rope->positions().back(), end->position());
}

// A rope at rest sleeps (it is not stepped) and lies where the steps would have kept it; moving
// an end or changing the length wakes it, and it settles again at its new rest.
TEST_F(RopeTest, ARestingRopeSleepsAndWakesWhenAnEndMovesOrItsLengthChanges) {
  Run(600);
  ASSERT_TRUE(rope->IsSleeping());
  const std::vector<Vec3> asleep = rope->positions();
  Run(60);
  // Compared bit for bit: even one step during these 60 frames could shift a particle by a tiny
  // amount.
  EXPECT_EQ(rope->positions(), asleep) << "not stepped while asleep";

  end->SetPosition(Vec3(2.5f, 5.0f, 0.0f));
  Run(1);
  EXPECT_FALSE(rope->IsSleeping());
  EXPECT_EQ(rope->positions().back(), end->position());
  Run(600);
  EXPECT_TRUE(rope->IsSleeping());
  EXPECT_NEAR(rope->CurrentLength(), 3.0f, 0.03f);

  // Measured again here because the wider span of 2.5 has already made the sag shallower than at
  // the start.
  const float sag3 = 5.0f - LowestY();
  cursor->ChangeLength(4.0f);
  Run(1);
  EXPECT_FALSE(rope->IsSleeping());
  Run(600);
  EXPECT_TRUE(rope->IsSleeping());
  EXPECT_GT(5.0f - LowestY(), sag3 + 0.2f);
}

TEST_F(RopeTest, ASleepingRopeLiesWithinAHairOfOneThatKeepsStepping) {
  GameObject& other = scene.CreateGameObject("awake cable");
  Rope& awake = other.AddComponent<Rope>();
  awake.startAttachment = *start;
  awake.endAttachment = *end;
  awake.SetRestLength(3.0f);
  // Set before the first frame, so this rope is stepped throughout while its twin, with the same
  // ends and length, falls asleep.
  awake.sleeps = false;
  Run(900);
  ASSERT_TRUE(rope->IsSleeping());
  ASSERT_FALSE(awake.IsSleeping());
  ASSERT_EQ(awake.positions().size(), rope->positions().size());
  for (size_t i = 0; i < awake.positions().size(); ++i)
    EXPECT_LT(glm::length(awake.positions()[i] - rope->positions()[i]), 5e-3f) << i;  // an eighth of its radius
}

TEST_F(RopeTest, RestLengthHasAFloor) {
  rope->SetRestLength(-1.0f);
  EXPECT_GT(rope->restLength(), 0.0f);
}

}  // namespace
