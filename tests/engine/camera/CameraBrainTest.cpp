/*
 * Runs a small scene with a camera brain and two or three virtual cameras frame by frame, and
 * checks the pose and field of view the brain ends up with. A typical test changes priorities,
 * blend settings or targets, runs some frames, then reads the result from the brain's own
 * transform. A change therefore shows only after a frame has run. The last test needs no brain: it
 * steps the noise component directly.
 */
#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Sixty of these make one second, so with a 1 second blend a frame count reads as a fraction: 30
// frames are half of it.
constexpr float Frame = 1.0f / 60.0f;

class CameraBrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brain = &scene.CreateGameObject("Main Camera").AddComponent<CameraBrain>();
    // A outranks B, so it is shown until a test changes that. The two differ by 10 in x, 90
    // degrees in yaw and 20 in field of view, so a blend weight can be read back from any of the
    // three.
    a = &MakeCamera("A", Vec3(0.0f), 0.0f, 40.0f, 10);
    b = &MakeCamera("B", Vec3(10.0f, 0.0f, 0.0f), 90.0f, 60.0f, 5);
  }

  VirtualCamera& MakeCamera(const char* name, Vec3 position, float yawDegrees, float fov, int priority) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetPositionAndRotation(position, Math::Euler(0.0f, yawDegrees, 0.0f));
    VirtualCamera& c = go.AddComponent<VirtualCamera>();
    c.fieldOfView = fov;
    c.priority = priority;
    return c;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(Frame);
  }

  Vec3 Output() const { return brain->transform().position(); }

  Scene scene;
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheLatestEnabled) {
  VirtualCamera& c = MakeCamera("C", Vec3(0.0f, 10.0f, 0.0f), 0.0f, 50.0f, 7);
  // With a cut, one frame is enough for each step to show its winner in full.
  brain->defaultBlend.style = CameraBrain::BlendStyle::Cut;
  struct Step {
    const char* what;
    int pa, pb, pc;
    VirtualCamera* expected;
  };
  // The enabling order stays A, B, C through all the steps, so only the tie depends on it.
  const std::vector<Step> steps = {
      {"A highest", 10, 5, 7, a},           {"B highest", 10, 12, 7, b},
      {"C highest", 1, 2, 3, &c},           {"negative priorities", -5, -1, -3, b},
      {"tie: C enabled last", 8, 8, 8, &c},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    a->priority = s.pa, b->priority = s.pb, c.priority = s.pc;
    Run(1);
    EXPECT_EQ(brain->activeCamera().Get(), s.expected);
    EXPECT_EQ(Output(), s.expected->transform().position());
  }
  // Re-enabling A makes it the latest of the tied three; disabling it hands over again.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Run(1);
  EXPECT_EQ(brain->activeCamera().Get(), a);
  // All three still have priority 8, so this call alone has to put B ahead of the freshly enabled
  // A.
  b->Prioritize();
  Run(1);
  EXPECT_EQ(brain->activeCamera().Get(), b);
  // A and C are left tied at 8, and A wins because it was enabled after C.
  b->gameObject().SetActive(false);
  Run(1);
  EXPECT_EQ(brain->activeCamera().Get(), a);
}

TEST_F(CameraBrainTest, BlendsOverTheDefaultBlendTime) {
  struct Case {
    const char* what;
    CameraBrain::BlendStyle style;
    int frames;  // frames since the change, the change's own frame included
    float minWeight, maxWeight;
  };
  using S = CameraBrain::BlendStyle;
  // For a 1 second blend, 15 frames are a linear 0.25. Easing has to stay below that at 15 frames,
  // meet 0.5 at 30 and be above 0.75 at 45.
  const std::vector<Case> cases = {
      {"ease-in-out midpoint", S::EaseInOut, 30, 0.5f, 0.5f},
      {"ease-in-out starts slow", S::EaseInOut, 15, 0.05f, 0.24f},
      {"ease-in-out ends slow", S::EaseInOut, 45, 0.76f, 0.95f},
      {"linear quarter", S::Linear, 15, 0.25f, 0.25f},
      {"done at the blend time", S::EaseInOut, 60, 1.0f, 1.0f},
      {"done after it", S::Linear, 90, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a->priority = 10, b->priority = 5;
    // Cutting back to A first keeps the previous case's blend or end pose out of this one.
    brain->defaultBlend.style = S::Cut;
    Run(1);
    ASSERT_EQ(Output(), Vec3(0.0f));
    brain->defaultBlend = {c.style, 1.0f};
    b->priority = 20;
    Run(c.frames);
    // A is at x = 0 and B at x = 10, so this is B's share of the blend. For example, x = 2.5 gives
    // 0.25, which must come with a field of view of 45 and a turn of 22.5 degrees.
    const float w = Output().x / 10.0f;
    EXPECT_GE(w, c.minWeight - 1e-4f);
    EXPECT_LE(w, c.maxWeight + 1e-4f);
    EXPECT_NEAR(brain->outputFieldOfView(), 40.0f + 20.0f * w, 1e-3f);
    EXPECT_NEAR(Math::Angle(brain->transform().rotation(), a->transform().rotation()), 90.0f * w, 0.05f);
    // The comparison is exact, so a finished blend has to land on B itself and not just close to
    // it.
    EXPECT_EQ(brain->isBlending(), w < 1.0f);
  }
}

TEST_F(CameraBrainTest, CutsAtOnce) {
  using S = CameraBrain::BlendStyle;
  // Either condition is enough alone: the cut style ignores its 2 seconds, and easing over zero
  // seconds has nothing to spread out.
  for (const CameraBrain::Blend blend :
       {CameraBrain::Blend{S::Cut, 2.0f}, CameraBrain::Blend{S::EaseInOut, 0.0f}}) {
    SCOPED_TRACE(std::string(EnumToString(blend.style)) + " " + std::to_string(blend.time));
    a->priority = 10, b->priority = 5;
    brain->defaultBlend.style = S::Cut;
    Run(1);
    brain->defaultBlend = blend;
    b->priority = 20;
    Run(1);
    EXPECT_EQ(Output(), b->transform().position());
    EXPECT_EQ(brain->outputFieldOfView(), 60.0f);
    EXPECT_FALSE(brain->isBlending());
  }
}

TEST_F(CameraBrainTest, FirstCameraIsShownAtOnce) {
  // There is no earlier camera to blend from, so even a 5 second blend must not delay A.
  brain->defaultBlend = {CameraBrain::BlendStyle::EaseInOut, 5.0f};
  Run(1);
  EXPECT_EQ(Output(), a->transform().position());
  EXPECT_EQ(brain->outputFieldOfView(), 40.0f);
}

TEST_F(CameraBrainTest, InterruptedBlendContinuesFromTheBlendedPose) {
  VirtualCamera& c = MakeCamera("C", Vec3(0.0f, 10.0f, 0.0f), 0.0f, 50.0f, 1);
  brain->defaultBlend = {CameraBrain::BlendStyle::Linear, 1.0f};
  Run(1);
  b->priority = 20;
  Run(30);
  const Vec3 midway = Output();
  ASSERT_NEAR(midway.x, 5.0f, 1e-3f);

  c.priority = 30;
  Run(1);
  // One frame covers 1/60 of the way from (5, 0, 0) to (0, 10, 0), about 0.19 of 11.2 units.
  // Starting again from A or B would jump by 5.
  EXPECT_LT(glm::length(Output() - midway), 0.5f) << "no jump when the blend is interrupted";
  Run(29);
  // The new blend starts from the pose held at the interruption, so its midpoint is (2.5, 5, 0).
  // If the old blend ran on underneath, its start would have reached B by now and the midpoint
  // would be (5, 5, 0).
  const Vec3 expected = midway + (c.transform().position() - midway) * 0.5f;
  EXPECT_NEAR(glm::length(Output() - expected), 0.0f, 1e-3f);
  Run(30);
  EXPECT_EQ(Output(), c.transform().position());
  EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, BlendFollowsTheTimeScaleUnlessToldNotTo) {
  brain->defaultBlend = {CameraBrain::BlendStyle::Linear, 1.0f};
  Run(1);
  Time::SetTimeScale(0.0f);
  b->priority = 20;
  Run(30);
  EXPECT_EQ(Output().x, 0.0f) << "paused game, paused blend";
  // The paused frames added nothing to the blend, so 30 unscaled frames bring it to exactly half.
  brain->ignoreTimeScale = true;
  Run(30);
  EXPECT_NEAR(Output().x, 5.0f, 1e-3f);
  Time::SetTimeScale(1.0f);
}

TEST_F(CameraBrainTest, AnnouncesEachChangeOfCamera) {
  std::vector<std::string> log;
  brain->onCameraActivated.Subscribe([&](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
    // Either side can be empty: the first activation has no camera before it, and the last has
    // none after it.
    log.push_back((from ? from->name() : std::string("-")) + ">" + (to ? to->name() : std::string("-")));
  });
  int outputs = 0;
  brain->onOutputChanged.Subscribe([&] { ++outputs; });
  // Two frames, so that a repeated announcement for an unchanged camera would show up in the log.
  Run(2);
  b->priority = 20;
  Run(2);
  scene.Destroy(b->gameObject());  // a camera being destroyed hands over in that same frame
  Run(1);
  a->SetEnabled(false);
  Run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"->A", "A>B", "B>A", "A>-"}));
  // 2 + 2 + 1 frames have a camera. The last frame has none, with B destroyed and A disabled, and
  // must not raise the event.
  EXPECT_EQ(outputs, 5) << "every frame that had a camera to show";
}

TEST_F(CameraBrainTest, FollowsAndLooksAtTargets) {
  Transform& target = scene.CreateGameObject("runner").transform();
  target.SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  a->follow = target;
  a->lookAt = target;
  a->followOffset = Vec3(0.0f, 2.0f, -10.0f);
  Run(1);
  EXPECT_NEAR(glm::length(Output() - Vec3(0.0f, 2.0f, -5.0f)), 0.0f, 1e-5f);
  // From (0, 2, -5) to the target at (0, 0, 5) the direction is (0, -2, 10).
  EXPECT_NEAR(Math::Angle(brain->transform().forward(), Vec3(0.0f, -2.0f, 10.0f)), 0.0f, 0.01f);
  EXPECT_EQ(a->transform().position(), Output()) << "the virtual camera's object moves with it";

  // In the target's space the offset turns with the target: +90 degrees takes back to left.
  a->followSpace = VirtualCamera::FollowSpace::Target;
  target.SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
  Run(1);
  // The turn takes the offset (0, 2, -10) to (-10, 2, 0), and the target's position (0, 0, 5) is
  // added to that.
  EXPECT_NEAR(glm::length(Output() - Vec3(-10.0f, 2.0f, 5.0f)), 0.0f, 1e-4f);

  // Damped: about 99% of a jump is closed after followDamping seconds, not at once.
  a->followSpace = VirtualCamera::FollowSpace::World;
  a->followDamping = 1.0f;
  Run(1);
  const Vec3 before = Output();
  target.SetPosition(Vec3(20.0f, 0.0f, 5.0f));
  Run(1);
  // Undamped following would already be at x = 20 after this frame.
  EXPECT_LT(Output().x, 5.0f);
  Run(59);
  const Vec3 goal(20.0f, 2.0f, -5.0f);
  // The single frame and these 59 make up the 1 second of damping, so about 0.01 of the starting
  // distance should be left.
  const float remaining = glm::length(Output() - goal) / glm::length(before - goal);
  EXPECT_GT(remaining, 0.005f);
  EXPECT_LT(remaining, 0.02f);
}

TEST_F(CameraBrainTest, NoiseShakesUntilItsAmplitudeGainIsZero) {
  CameraNoise& noise = a->gameObject().AddComponent<CameraNoise>();
  noise.positionAmplitude = Vec3(0.5f, 0.5f, 0.0f);
  float largest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Run(1);
    // The raw state is the camera's pose before noise, so the difference is the shake alone.
    const float offset = glm::length(Output() - a->rawState().position);
    largest = std::max(largest, offset);
    EXPECT_LE(offset, glm::length(noise.positionAmplitude) + 1e-4f);
  }
  // Single frames may pass close to zero, so only the largest offset has to prove that there is a
  // shake.
  EXPECT_GT(largest, 0.05f);
  EXPECT_EQ(a->rawState().position, Vec3(0.0f)) << "the shake never moves the camera itself";

  noise.amplitudeGain = 0.0f;
  for (int i = 0; i < 10; ++i) {
    Run(1);
    EXPECT_EQ(Output(), Vec3(0.0f));
    EXPECT_EQ(brain->transform().rotation(), a->transform().rotation());
  }
}

TEST(CameraNoise, SameSeedSameShake) {
  std::vector<Vec3> runs[2];
  for (auto& run : runs) {
    Scene scene;
    // Neither run sets a seed, so both use the component's default, and a new scene each time
    // keeps state from carrying over.
    CameraNoise& noise = scene.CreateGameObject("cam").AddComponent<CameraNoise>();
    for (int i = 0; i < 20; ++i) {
      noise.Advance(Frame);
      // Adding the two offsets lets one vector per step stand for both position and rotation.
      run.push_back(noise.PositionOffset() + noise.RotationOffset());
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][0], runs[0][1]) << "it moves";
}

}  // namespace
