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

// Every enable schedules its own start and none is cancelled: a disable and a re-enable before
// the first delay has run leave that first start in place, so the animation starts when it said.
TEST(AutoAnimationTest, AReEnableDoesNotPutOffAStartAlreadyPending) {
  struct Case {
    const char* label;
    AutoAnimation::StartTime startTime;
    bool randomStart;
  };
  const Case cases[] = {
      {"OnEnableDelayed 0.5 s", AutoAnimation::StartTime::OnEnableDelayed, false},
      {"OnEnable, random 0.5 s", AutoAnimation::StartTime::OnEnable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Scene scene;
    AutoAnimation& a = Spawn(scene, [&](AutoAnimation& auth) {
      TimeOnX(auth, Mode::Loop);
      auth.startTime = c.startTime;
      auth.startDelay = 0.5f;
      auth.randomStart = c.randomStart;
      auth.startRange = engine::Vec2(0.5f, 0.5f);
      auth.isEnabled = false;
    });
    int frame = 0;
    auto runTo = [&](int last) {
      while (frame < last && a.time() == 0.0f) {
        scene.RunFrame(1.0f / 60.0f);
        ++frame;
      }
    };
    runTo(12);
    a.gameObject().SetActive(false);
    runTo(18);
    a.gameObject().SetActive(true);  // a second start is scheduled, 0.5 s from here
    runTo(100);
    EXPECT_EQ(frame, 31);  // the first start's time, as without the re-enable
  }
}

// Play() restarts at 0 in the direction the animation was going: a ping-pong on its way back shows
// the pose at 0 for another frame, turns there, and runs up again.
TEST(AutoAnimationTest, PlayKeepsTheDirectionOfAPingPong) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(scene, [](AutoAnimation& auth) { TimeOnX(auth, Mode::PingPong); });
  XPerFrame(scene, a, 6);  // 0, 0.3, 0.6, 0.9, 1, 0.7: on the way back
  ASSERT_EQ(a.speed, -1.0f);
  a.Play();
  EXPECT_EQ(a.transform().position().x, 0.0f);
  EXPECT_EQ(a.speed, -1.0f);
  ExpectNearAll(XPerFrame(scene, a, 3), {0.0f, 0.3f, 0.6f});
  EXPECT_EQ(a.speed, 1.0f);
}

// Rotation: absolute angles on the driven axes, the current angle on the others; with root motion
// the curve turns on from the start rotation. Written as the local rotation when `local` is set.
TEST(AutoAnimationTest, RotationChannelSetsDrivenAnglesOrTurnsOnFromTheStartRotation) {
  struct Case {
    const char* label;
    bool rootMotion;
    bool local;
    float parentYaw;
    Vec3 expected;  // the angles written, after the frame that applies time 0.3
  };
  const Case cases[] = {
      {"absolute, world", false, false, 0.0f, {20.0f, 27.0f, 0.0f}},
      {"root motion, world", true, false, 0.0f, {20.0f, 57.0f, 0.0f}},
      {"absolute, local under a turned parent", false, true, 45.0f, {20.0f, 27.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Scene scene;
    engine::GameObject& prefab = scene.CreateTemplate("Deco");
    engine::GameObject& child = scene.CreateGameObject("Vane", &prefab.transform());
    prefab.transform().SetEulerAngles({0.0f, c.parentYaw, 0.0f});
    child.transform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
    AutoAnimation& authored = child.AddComponent<AutoAnimation>();
    authored.animationMode = Mode::Loop;
    authored.applyRootMotion = c.rootMotion;
    authored.rotation.local = c.local;
    authored.rotation.animVector = Bits::Y;
    authored.rotation.y = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f);
    engine::GameObject& copy = scene.Instantiate(prefab);
    const engine::Transform& vane = *copy.transform().children()[0];
    scene.RunFrame(kFrame);
    scene.RunFrame(kFrame);
    const Vec3 angles = c.local ? vane.localEulerAngles() : vane.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(angles[axis], c.expected[axis], 1e-3f) << axis;
  }
}

// Scale: only the driven axes change; with root motion they are factors on the start scale.
TEST(AutoAnimationTest, ScaleChannelChangesOnlyTheDrivenAxes) {
  struct Case {
    bool rootMotion;
    Vec3 expected;  // after the first frame (time 0: the curve gives 3)
  };
  const Case cases[] = {{false, {2.0f, 3.0f, 4.0f}}, {true, {2.0f, 6.0f, 4.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootMotion ? "root motion" : "absolute");
    engine::Scene scene;
    engine::GameObject& prefab = scene.CreateTemplate("Deco");
    prefab.transform().SetLocalScale({2.0f, 2.0f, 4.0f});
    AutoAnimation& authored = prefab.AddComponent<AutoAnimation>();
    authored.applyRootMotion = c.rootMotion;
    authored.scale.animVector = Bits::Y;
    authored.scale.y = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    AutoAnimation& a = scene.Instantiate(authored);
    scene.RunFrame(kFrame);
    EXPECT_EQ(a.transform().localScale(), c.expected);
  }
}

// An OnEnable start re-bases at every enable: the pose at 0 at once, the time back to 0, and
// root-motion offsets from where the object stands at that enable.
TEST(AutoAnimationTest, AnOnEnableStartBeginsAgainFromWhereTheObjectIsAtEachEnable) {
  engine::Scene scene;
  AutoAnimation& a = Spawn(
      scene,
      [](AutoAnimation& auth) {
        TimeOnX(auth, Mode::Loop);
        auth.startTime = AutoAnimation::StartTime::OnEnable;
        auth.applyRootMotion = true;
      },
      Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(a.transform().position().x, 1.0f);  // shown before the first frame
  ExpectNearAll(XPerFrame(scene, a, 3), {1.0f, 1.3f, 1.6f});
  a.gameObject().SetActive(false);
  a.transform().SetPosition({10.0f, 0.0f, 0.0f});
  scene.RunFrame(kFrame);
  EXPECT_EQ(a.transform().position().x, 10.0f);  // a disabled object does not animate
  a.gameObject().SetActive(true);
  EXPECT_EQ(a.time(), 0.0f);
  EXPECT_EQ(a.transform().position().x, 10.0f);
  ExpectNearAll(XPerFrame(scene, a, 3), {10.0f, 10.3f, 10.6f});
}
