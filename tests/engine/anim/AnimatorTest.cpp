/*
 * Checks the Animator by running a small scene in steps of 1/60 s and comparing transforms, image
 * colour, group alpha, state info and events with values worked out by hand. The free builders
 * assemble clips, states, transitions and parameters into a controller, AddAnimator puts it on the
 * root object, and Frames advances the scene. Curve paths start below the object that holds the
 * Animator, so "Body/Hand" reaches the hand. A state's first frame shows its start time without
 * advancing it, so expected values count one step fewer than frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Property = AnimationClip::Property;
using Mode = AnimatorController::ConditionMode;

// The curve runs straight between two keys: 0 at 0 s to 4 at 2 s gives 2 units per second.
AnimationClip::Curve Line(std::string path, Property property, float t0, float v0, float t1, float v1) {
  return AnimationClip::Curve{std::move(path), property, AnimationCurve::Linear(t0, v0, t1, v1)};
}

// The length is given apart from the curves and is what normalised time is divided by, so callers
// keep it equal to the last key's time.
AnimationClip Clip(std::string name, float length, bool loop, std::vector<AnimationClip::Curve> curves) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  clip.curves = std::move(curves);
  return clip;
}

// `clip` is looked up by name among the controller's clips and need not match the state's name; an
// empty one makes a state without a clip.
AnimatorController::State State(std::string name, std::string clip,
                                std::vector<AnimatorController::Transition> transitions = {}) {
  AnimatorController::State s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.transitions = std::move(transitions);
  return s;
}

// Exit time keeps its default here; a test that needs one sets hasExitTime and exitTime on the
// result.
AnimatorController::Transition To(std::string destination,
                                  std::vector<AnimatorController::Condition> conditions, float duration) {
  AnimatorController::Transition t;
  t.destination = std::move(destination);
  t.conditions = std::move(conditions);
  t.duration = duration;
  return t;
}

// The default value is left alone; a test that wants another sets it on the controller before
// AddAnimator.
AnimatorController::Parameter Param(std::string name, AnimatorController::ParameterType type) {
  AnimatorController::Parameter p;
  p.name = std::move(name);
  p.type = type;
  return p;
}

}  // namespace

// A character with a body and a hand, a badge image and a panel group, all under one Animator.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest()
      : root(scene.CreateGameObject("Runner")),
        body(scene.CreateGameObject("Body", &root.transform())),
        hand(scene.CreateGameObject("Hand", &body.transform())),
        badge(scene.CreateGameObject("Badge", &root.transform())) {
    image = &badge.AddComponent<Image>();
    group = &badge.AddComponent<CanvasGroup>();
  }

  // The controller is moved in, so a test finishes editing its local one before this call and
  // reaches it through the returned Animator afterwards.
  Animator& AddAnimator(AnimatorController controller) {
    Animator& a = root.AddComponent<Animator>();
    a.controller = std::move(controller);
    return a;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kDt);
  }

  // Declared before the references because members are initialised in declaration order: the
  // objects are created in this scene, and each child needs its parent's transform to exist
  // already.
  Scene scene;
  GameObject& root;
  GameObject& body;
  GameObject& hand;
  GameObject& badge;
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(AnimatorTest, PlaysByNameFromANormalisedTimeAndSamplesEveryFrame) {
  AnimatorController c;
  AnimatorController::Layer layer;
  layer.states = {State("Idle", ""), State("Emoji", "Emoji")};
  c.layers = {layer};
  // Two seconds: the body slides 4 units along x and turns 90 degrees about z, the hand grows to
  // twice its size, the badge's image fades out and its group fades in.
  c.clips = {Clip("Emoji", 2.0f, false,
                  {Line("Body", Property::LocalPositionX, 0.0f, 0.0f, 2.0f, 4.0f),
                   Line("Body", Property::LocalEulerZ, 0.0f, 0.0f, 2.0f, 90.0f),
                   Line("Body/Hand", Property::LocalScaleY, 0.0f, 1.0f, 2.0f, 2.0f),
                   Line("Badge", Property::ColorA, 0.0f, 1.0f, 2.0f, 0.0f),
                   Line("Badge", Property::CanvasGroupAlpha, 0.0f, 0.0f, 2.0f, 1.0f)})};
  Animator& animator = AddAnimator(std::move(c));
  body.transform().SetLocalEulerAngles(Vec3(10.0f, 0.0f, 0.0f));  // an axis no curve drives
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  EXPECT_EQ(body.transform().localPosition().x, 0.0f);

  // The start is a fraction of the clip: 0.25 of 2 s is 0.5 s, the base of the expected times
  // below.
  animator.Play("Emoji", 0, 0.25f);
  // Totals since Play, not increments: the loop runs 1, 1, 29, 29 and 140 frames. The last total
  // lies well past the clip's end, to check that the values hold there.
  const int frameCounts[] = {1, 2, 31, 60, 200};
  int done = 0;
  for (const int frames : frameCounts) {
    Frames(frames - done);
    done = frames;
    // The frame after Play shows exactly the requested time; each later frame adds one step.
    const float t = std::min(0.5f + static_cast<float>(frames - 1) * kDt, 2.0f);
    SCOPED_TRACE("frames " + ToString(frames));
    const AnimatorStateInfo info = animator.GetCurrentStateInfo();
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Emoji"));
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // Unlike the sampled values, normalised time is not clamped: after 200 frames it is (0.5 +
    // 199/60) / 2, about 1.908, while t stays at 2.
    EXPECT_NEAR(info.normalizedTime, (0.5f + static_cast<float>(frames - 1) * kDt) / 2.0f, 1e-4f);
    // The factors are the curves' slopes per second. After 31 frames t is 1, so x is 2, the z
    // angle 45, the hand's y scale 1.5 and both alphas 0.5.
    EXPECT_NEAR(body.transform().localPosition().x, 2.0f * t, 1e-4f);
    const Vec3 euler = body.transform().localEulerAngles();
    EXPECT_NEAR(euler.z, 45.0f * t, 1e-2f);
    // Fails if driving z alone rewrote the whole rotation and lost the angle set before the first
    // frame.
    EXPECT_NEAR(euler.x, 10.0f, 1e-2f);
    EXPECT_NEAR(hand.transform().localScale().y, 1.0f + 0.5f * t, 1e-4f);
    EXPECT_NEAR(image->color.a, 1.0f - 0.5f * t, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.5f * t, 1e-4f);
  }
}

// Two layers play clips of equal length on different objects, so the same 1.25 s shows the looping
// one wrapped to 0.25 and the other held at its last value, 1.
TEST_F(AnimatorTest, LoopingClipsWrapAndClampedClipsHold) {
  AnimatorController c;
  AnimatorController::Layer layer;
  layer.states = {State("Spin", "Spin")};
  AnimatorController::Layer second;
  second.states = {State("Rise", "Rise")};
  c.layers = {layer, second};
  c.clips = {
      Clip("Spin", 1.0f, true, {Line("Body", Property::LocalPositionX, 0.0f, 0.0f, 1.0f, 1.0f)}),
      Clip("Rise", 1.0f, false, {Line("Body/Hand", Property::LocalPositionY, 0.0f, 0.0f, 1.0f, 1.0f)})};
  Animator& animator = AddAnimator(std::move(c));
  Frames(76);  // 75 steps: 1.25 s
  EXPECT_NEAR(body.transform().localPosition().x, 0.25f, 1e-3f);
  // The whole part counts finished loops, so it does not wrap with the sampled position.
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 1.25f, 1e-3f);
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).loop);
  EXPECT_FLOAT_EQ(hand.transform().localPosition().y, 1.0f);
  EXPECT_NEAR(animator.GetCurrentStateInfo(1).normalizedTime, 1.25f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersAreReadAndWrittenByHashOrName) {
  AnimatorController c;
  c.parameters = {Param("MoveSpeed", AnimatorController::ParameterType::Float),
                  Param("Carry", AnimatorController::ParameterType::Bool),
                  Param("Upgrade", AnimatorController::ParameterType::Bool)};
  c.parameters[2].defaultBool = true;
  AnimatorController::Layer layer;
  layer.states = {State("Idle", "")};
  c.layers = {layer};
  Animator& animator = AddAnimator(std::move(c));
  static const int moveSpeed = Animator::StringToHash("MoveSpeed");
  // The second string is put together at run time, so equal hashes must come from the characters
  // alone; the next check shows that case matters.
  EXPECT_EQ(moveSpeed, Animator::StringToHash(std::string("Move") + "Speed"));
  EXPECT_NE(moveSpeed, Animator::StringToHash("movespeed"));
  animator.SetFloat(moveSpeed, 0.75f);
  EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0.75f);
  // This test does not set Upgrade, so true can come only from defaultBool.
  EXPECT_TRUE(animator.GetBool("Upgrade"));
  animator.SetBool(Animator::StringToHash("Carry"), true);
  EXPECT_TRUE(animator.GetBool("Carry"));

  Log::SetEcho(false);
  Log::Capture log;
  animator.SetFloat("Missing", 1.0f);
  animator.SetFloat("Missing", 2.0f);
  EXPECT_FLOAT_EQ(animator.GetFloat("Missing"), 0.0f);
  // Two writes and one read of the unknown name leave a single entry, so a mistake repeated every
  // frame does not flood the log.
  EXPECT_EQ(log.Entries().size(), 1u) << log.Text();
  Log::SetEcho(true);
}

// Both curves are flat, Idle at 0 and Walk at 1, so during the fade the body's y equals Walk's
// weight.
TEST_F(AnimatorTest, AFloatConditionCrossFadesIntoWalkAndBack) {
  AnimatorController c;
  c.parameters = {Param("MoveSpeed", AnimatorController::ParameterType::Float)};
  AnimatorController::Layer layer;
  layer.states = {State("Idle", "Idle", {To("Walk", {{Mode::Greater, "MoveSpeed", 0.1f}}, 0.2f)}),
                  State("Walk", "Walk", {To("Idle", {{Mode::Less, "MoveSpeed", 0.1f}}, 0.0f)})};
  c.layers = {layer};
  c.clips = {Clip("Idle", 1.0f, true, {Line("Body", Property::LocalPositionY, 0.0f, 0.0f, 1.0f, 0.0f)}),
             Clip("Walk", 1.0f, true, {Line("Body", Property::LocalPositionY, 0.0f, 1.0f, 1.0f, 1.0f)})};
  Animator& animator = AddAnimator(std::move(c));
  // Below the 0.1 threshold, so the Greater condition must not hold yet.
  animator.SetFloat("MoveSpeed", 0.05f);
  Frames(10);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

  animator.SetFloat("MoveSpeed", 0.5f);
  Frames(1);  // the transition is taken; the new state has no weight yet
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_NEAR(body.transform().localPosition().y, 0.0f, 1e-5f);
  Frames(6);  // 0.1 s of a 0.2 s fade
  EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-3f);
  // The entered state's clock starts when the transition is taken, not when the fade ends.
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 6.0f * kDt, 1e-4f);
  // Makes 13 steps since the transition, about 0.217 s, just past the 0.2 s fade.
  Frames(7);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_FLOAT_EQ(body.transform().localPosition().y, 1.0f);

  animator.SetFloat("MoveSpeed", 0.0f);
  Frames(1);  // a zero-length transition cuts at once
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  EXPECT_FLOAT_EQ(body.transform().localPosition().y, 0.0f);
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimesReturnAndEventsFireByName) {
  AnimatorController c;
  c.parameters = {Param("Upgrade", AnimatorController::ParameterType::Trigger)};
  AnimatorController::Layer layer;
  // Without conditions the exit time alone decides: 1.0 is one full clip length, here 0.5 s.
  AnimatorController::Transition back = To("Idle", {}, 0.0f);
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  layer.states = {State("Idle", ""), State("Cheer", "Cheer", {back})};
  layer.anyStateTransitions = {To("Cheer", {{Mode::If, "Upgrade", 0.0f}}, 0.0f)};
  c.layers = {layer};
  c.clips = {Clip("Cheer", 0.5f, false, {Line("Body", Property::LocalScaleX, 0.0f, 1.0f, 0.5f, 2.0f)})};
  c.clips[0].events = {{0.0f, "CheerStart"}, {0.25f, "Clap"}};
  Animator& animator = AddAnimator(std::move(c));
  std::vector<std::string> events;
  animator.onAnimationEvent.Subscribe([&events](std::string_view e) { events.emplace_back(e); });
  Frames(2);
  animator.SetTrigger("Upgrade");
  Frames(1);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Cheer"));
  EXPECT_FALSE(animator.GetBool("Upgrade"));  // used up: the any-state transition does not repeat
  Frames(16);                                 // 15 steps: 0.25 s
  EXPECT_EQ(events, (std::vector<std::string>{"CheerStart", "Clap"}));
  Frames(13);  // 29 steps
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Cheer"));
  // Thirty frames since the trigger give 29 steps, so the scale is 1 + 29/60 * 2, about 1.967, one
  // step short of the clip's end.
  EXPECT_NEAR(root.transform().Find("Body")->localScale().x, 1.0f + 29.0f * kDt * 2.0f, 1e-4f);
  Frames(2);  // past 0.5 s: the exit time sends it back
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  // Leaving the state neither repeats an event nor adds one.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, LoopEventsFireOncePerLoopAndPausedTimeFreezesNormalAnimators) {
  AnimatorController c;
  AnimatorController::Layer layer;
  layer.states = {State("Blink", "Blink")};
  c.layers = {layer};
  c.clips = {Clip("Blink", 1.0f, true, {Line("Body", Property::LocalPositionX, 0.0f, 0.0f, 1.0f, 1.0f)})};
  c.clips[0].events = {{0.5f, "Blink"}};
  Animator& animator = AddAnimator(std::move(c));
  int blinks = 0;
  animator.onAnimationEvent.Subscribe([&blinks](std::string_view e) { blinks += e == "Blink" ? 1 : 0; });
  Frames(127);  // 126 steps: 2.1 s, passing 0.5 and 1.5
  EXPECT_EQ(blinks, 2);
  // At 2.1 s the looped x is about 0.1, so the six unscaled steps below take it to 0.2 without
  // crossing a wrap, which would upset the x + 0.1 check.
  const float x = body.transform().localPosition().x;
  Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(body.transform().localPosition().x, x);
  // The mode changes in mid-play and the clip goes on from where it froze: the ten paused frames
  // are not caught up.
  animator.updateMode = Animator::UpdateMode::UnscaledTime;
  Frames(6);
  EXPECT_NEAR(body.transform().localPosition().x, x + 0.1f, 1e-3f);
  // The time scale is shared by the whole process; left at 0 it would freeze the animators of
  // later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, InstantiatedCopiesAnimateTheirOwnChildren) {
  GameObject& prefab = scene.CreateTemplate("Car");
  GameObject& wheel = scene.CreateGameObject("Wheel", &prefab.transform());
  Animator& source = prefab.AddComponent<Animator>();
  AnimatorController::Layer layer;
  layer.states = {State("Drive", "Drive")};
  // The controller is set on the template before copying, so the copy can play only what
  // Instantiate carries over.
  source.controller.layers = {layer};
  source.controller.clips = {
      Clip("Drive", 1.0f, false, {Line("Wheel", Property::LocalEulerX, 0.0f, 0.0f, 1.0f, 60.0f)})};

  GameObject& car = scene.Instantiate(prefab);
  Frames(31);
  ASSERT_NE(car.transform().Find("Wheel"), nullptr);
  // Thirty steps are 0.5 s, half of the 60 degree turn.
  EXPECT_NEAR(car.transform().Find("Wheel")->localEulerAngles().x, 30.0f, 1e-2f);
  // The template's own wheel must stay still; it would turn if the copy's curves were still bound
  // to the source's children.
  EXPECT_NEAR(wheel.transform().localEulerAngles().x, 0.0f, 1e-5f);

  // Destroying an animated child mid-play leaves the animator running on what is left.
  scene.Destroy(car.transform().Find("Wheel")->gameObject());
  // These steps stay inside the one-second clip, so the curve is still playing while its target is
  // gone.
  Frames(5);
  EXPECT_TRUE(car.GetComponent<Animator>()->GetCurrentStateInfo().IsName("Drive"));
}
