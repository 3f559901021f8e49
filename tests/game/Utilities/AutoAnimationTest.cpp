#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Utilities/AutoAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Vec3;
using Bits = AnimData::SomeBitmaskEnum;
using Mode = AutoAnimation::AnimationMode;

namespace {

constexpr float kFrame = 0.3f;

// Authors an AutoAnimation on a template and instantiates it, as a level file would be loaded:
// the authored fields reach the live copy through its reflection.
AutoAnimation& Spawn(engine::Scene& scene, const std::function<void(AutoAnimation&)>& author,
                     const Vec3& start = Vec3(0.0f)) {
  engine::GameObject& prefab = scene.CreateTemplate("Deco");
  prefab.transform().SetLocalPosition(start);
  AutoAnimation& authored = prefab.AddComponent<AutoAnimation>();
  author(authored);
  return scene.Instantiate(authored);
}

// x follows the normalised time itself, so the position read after a frame is the time applied.
void TimeOnX(AutoAnimation& a, Mode mode) {
  a.animationMode = mode;
  a.position.animVector = Bits::X;
  a.position.x = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

std::vector<float> XPerFrame(engine::Scene& scene, const AutoAnimation& a, int frames) {
  std::vector<float> xs;
  for (int i = 0; i < frames; ++i) {
    scene.RunFrame(kFrame);
    xs.push_back(a.transform().position().x);
  }
  return xs;
}

void ExpectNearAll(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i + 1;
}

}  // namespace

TEST(AutoAnimationTest, AxisFlagsAllOverridesTheAxesAndNoBitLeavesTheTransformAlone) {
  struct Case {
    Bits animVector;
    bool x, y, z, all;
    Vec3 position;  // after the first frame, from (10, 20, 30); curves: x 1, y 2, z 3, all 7
  };
  const Case cases[] = {
      {static_cast<Bits>(0), false, false, false, false, {10.0f, 20.0f, 30.0f}},
      {static_cast<Bits>(1), false, false, false, false, {10.0f, 20.0f, 30.0f}},
      {Bits::X, true, false, false, false, {1.0f, 20.0f, 30.0f}},
      {Bits::Y | Bits::Z, false, true, true, false, {10.0f, 2.0f, 3.0f}},
      {Bits::X | Bits::Y | Bits::Z, true, true, true, false, {1.0f, 2.0f, 3.0f}},
      {Bits::X | Bits::All, false, false, false, true, {7.0f, 7.0f, 7.0f}},
      {Bits::X | Bits::Y | Bits::Z | Bits::All, false, false, false, true, {7.0f, 7.0f, 7.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("animVector " + std::to_string(static_cast<int>(c.animVector)));
    engine::Scene scene;
    AutoAnimation& a = Spawn(
        scene,
        [&](AutoAnimation& auth) {
          auth.position.animVector = c.animVector;
          auth.position.x = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
          auth.position.y = AnimationCurve::Constant(0.0f, 1.0f, 2.0f);
          auth.position.z = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
          auth.position.allAnim = AnimationCurve::Constant(0.0f, 1.0f, 7.0f);
          auth.position.enabledX = !c.x;  // derived at creation, whatever was authored
        },
        Vec3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(a.position.EnabledX(), c.x);
    EXPECT_EQ(a.position.EnabledY(), c.y);
    EXPECT_EQ(a.position.EnabledZ(), c.z);
    EXPECT_EQ(a.position.EnabledAll(), c.all);
    EXPECT_EQ(a.position.enabledX, c.x);
    EXPECT_EQ(a.position.enabledY, c.y);
    EXPECT_EQ(a.position.enabledZ, c.z);
    scene.RunFrame(kFrame);
    EXPECT_EQ(a.transform().position(), c.position);
  }
}

TEST(AutoAnimationTest, LoopShowsTheRemainderAfterEachWrapAndAnAuthoredZeroMultiplierIsOne) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(scene, [](AutoAnimation& auth) {
    TimeOnX(auth, Mode::Loop);
    auth.speedMultiplier = 0.0f;
  });
  ExpectNearAll(XPerFrame(scene, a, 10), {0.0f, 0.3f, 0.6f, 0.9f, 0.2f, 0.5f, 0.8f, 0.1f, 0.4f, 0.7f});
  EXPECT_EQ(a.speedMultiplier, 1.0f);
}

TEST(AutoAnimationTest, PingPongClampsAtEachEndAndReversesTheSpeed) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(scene, [](AutoAnimation& auth) { TimeOnX(auth, Mode::PingPong); });
  const float expectedSpeed[] = {1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f};
  std::vector<float> xs;
  for (const float speed : expectedSpeed) {
    scene.RunFrame(kFrame);
    xs.push_back(a.transform().position().x);
    EXPECT_EQ(a.speed, speed) << "frame " << xs.size();
  }
  ExpectNearAll(xs, {0.0f, 0.3f, 0.6f, 0.9f, 1.0f, 0.7f, 0.4f, 0.1f, 0.0f, 0.3f});
}

TEST(AutoAnimationTest, OnceStopsOnThePoseAtExactlyOneAndPlayRunsItAgainFromZero) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(scene, [](AutoAnimation& auth) { TimeOnX(auth, Mode::Default); });
  ExpectNearAll(XPerFrame(scene, a, 4), {0.0f, 0.3f, 0.6f, 0.9f});
  EXPECT_TRUE(a.isEnabled);
  scene.RunFrame(kFrame);
  EXPECT_EQ(a.transform().position().x, 1.0f);
  EXPECT_FALSE(a.isEnabled);
  const float stoppedAt = a.time();
  ExpectNearAll(XPerFrame(scene, a, 3), {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(a.time(), stoppedAt);

  a.Play();
  EXPECT_EQ(a.transform().position().x, 0.0f);  // shown at once, not on the next frame
  EXPECT_TRUE(a.isEnabled);
  ExpectNearAll(XPerFrame(scene, a, 5), {0.3f, 0.6f, 0.9f, 1.0f, 1.0f});
  EXPECT_FALSE(a.isEnabled);
}

TEST(AutoAnimationTest, AdditiveLoopWithRootMotionGoesOneUnitFurtherEveryCycle) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(
      scene,
      [](AutoAnimation& auth) {
        TimeOnX(auth, Mode::AdditiveLoop);
        auth.applyRootMotion = true;
      },
      Vec3(3.0f, 1.0f, -2.0f));
  // The wraps come at 1.2 and 1.1: each cycle starts from the previous cycle's end, 1 unit on.
  ExpectNearAll(XPerFrame(scene, a, 10), {3.0f, 3.3f, 3.6f, 3.9f, 4.2f, 4.5f, 4.8f, 5.1f, 5.4f, 5.7f});
  EXPECT_EQ(a.transform().position().y, 1.0f);
  EXPECT_EQ(a.transform().position().z, -2.0f);
}

TEST(AutoAnimationTest, DelayedAndRandomStartsWaitInRealTime) {
  struct Case {
    const char* label;
    AutoAnimation::StartTime startTime;
    bool randomStart;
    int firstMovingFrame;  // at 1/60 s frames and a time scale of 0.01
  };
  // The delays are created before the first frame (OnEnable) or in it (Start); each counts real
  // seconds from the next frame and sets isEnabled in the tween step, so time moves a frame later.
  const Case cases[] = {
      {"OnEnableDelayed 0.5 s", AutoAnimation::StartTime::OnEnableDelayed, false, 31},
      {"random 0.25 s", AutoAnimation::StartTime::Default, true, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Scene scene;
    engine::Time::SetTimeScale(0.01f);
    AutoAnimation& a = Spawn(scene, [&](AutoAnimation& auth) {
      TimeOnX(auth, Mode::Loop);
      auth.startTime = c.startTime;
      auth.startDelay = 0.5f;
      auth.randomStart = c.randomStart;
      auth.startRange = engine::Vec2(0.25f, 0.25f);
      auth.isEnabled = false;
    });
    int frame = 0;
    while (a.time() == 0.0f && frame < 100) {
      scene.RunFrame(1.0f / 60.0f);
      ++frame;
    }
    EXPECT_EQ(frame, c.firstMovingFrame);
  }
}
