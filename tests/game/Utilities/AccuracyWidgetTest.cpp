/*
 * Plays the accuracy widget in a small hand-built scene and checks the band from 1 to 3 it gives
 * for the needle's angle, its sweep, and how it slows the game and restores full speed. Rig wires
 * the widget's fields, subscribes to its stop event and runs one frame; the tests then start the
 * widget, let frames pass and may stop it with a touch. A frame is 1/60 s of real time even while
 * the widget holds the engine-wide time scale at 0.01, so durations are counted in frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utilities/AccuracyWidget.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The widget as it would be authored: a hidden root with the needle and the glow under it, an
// Animator with the "Welldone" state, and the widget on an object of its own.
struct Rig {
  engine::Scene scene;
  engine::GameObject& root = scene.CreateGameObject("AccuracyRoot");
  engine::GameObject& needle = scene.CreateGameObject("Needle", &root.transform());
  engine::GameObject& glow = scene.CreateGameObject("Shine", &root.transform());
  engine::Image& shine = glow.AddComponent<engine::Image>();
  engine::Animator& animator = root.AddComponent<engine::Animator>();
  engine::GameObject& host = scene.CreateGameObject("Widget");
  AccuracyWidget& widget = host.AddComponent<AccuracyWidget>();
  std::vector<int> results;

  Rig() {
    engine::AnimatorController::Layer layer;
    layer.states.resize(2);
    layer.states[0].name = "Idle";
    layer.states[1].name = std::string(AccuracyWidget::Welldone);
    animator.controller.layers = {layer};
    animator.SetEnabled(false);
    widget.parent = &root;
    widget.pivot = &needle.transform();
    widget.shine = &shine;
    widget.wellDoneAnim = &animator;
    widget.rotationRange = engine::Vec2(-60.0f, 60.0f);
    widget.OnWidgetStop.Subscribe([this](int result) { results.push_back(result); });
    // The fields are set after AddComponent, so this frame lets the widget use them: afterwards
    // the root is hidden and the needle stands at -60, the lower end of the range.
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  float NeedleZ() const { return needle.transform().localEulerAngles().z; }
};

}  // namespace

TEST(AccuracyWidgetTest, TheNeedlesDistanceFromUprightGivesTheBand) {
  struct Case {
    float angle;
    int result;
  };
  // The limits belong to the better band: 15 still gives 3 and 40 still gives 2. 350 and -10 are
  // the same needle, 10 degrees from upright, and 200 is 160 away.
  const Case cases[] = {{350.0f, 3}, {-10.0f, 3}, {15.0f, 3}, {15.5f, 2},
                        {40.0f, 2},  {41.0f, 1},  {200.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("needle at " + std::to_string(c.angle));
    Rig rig;
    rig.widget.StartWidget();
    rig.Frames(3);
    // Set by hand with no frame before the touch, since a frame would let the sweep move the
    // needle off the angle under test.
    rig.needle.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, c.angle));
    rig.widget.OnTouch(Vec3(0.0f), 0.0f);
    ASSERT_EQ(rig.results, std::vector<int>{c.result});
    rig.Frames(30);  // 0.3 s of real time: the shine has faded in and pulses
    const bool perfect = c.result == 3;
    EXPECT_EQ(rig.animator.enabled(), perfect);
    EXPECT_EQ(rig.animator.GetCurrentStateInfo().IsName(AccuracyWidget::Welldone), perfect);
    EXPECT_EQ(rig.shine.color.a > 0.6f, perfect) << rig.shine.color.a;
    EXPECT_NEAR(rig.NeedleZ(), engine::Math::Repeat(c.angle, 360.0f), 1e-3f);  // frozen where it stopped
  }
}

TEST(AccuracyWidgetTest, TheNeedleSweepsForOneRealSecondEachWayWhileTheGameRunsAtAHundredthSpeed) {
  Rig rig;
  EXPECT_FALSE(rig.root.activeSelf());
  EXPECT_NEAR(engine::Math::DeltaAngle(rig.NeedleZ(), -60.0f), 0.0f, 1e-3f);
  rig.widget.StartWidget();
  EXPECT_TRUE(rig.root.activeSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0.01f);
  // The first 60 frames cover the whole range, -60 to 60; each 30 after that cover half of it, so
  // the needle is at 0, back at -60, then at 0 again.
  const float expected[] = {60.0f, 0.0f, -60.0f, 0.0f};  // after 1, 1.5, 2 and 2.5 real seconds
  const int frames[] = {60, 30, 30, 30};
  for (int i = 0; i < 4; ++i) {
    rig.Frames(frames[i]);
    EXPECT_NEAR(engine::Math::DeltaAngle(rig.NeedleZ(), expected[i]), 0.0f, 1e-2f) << "step " << i;
  }
  EXPECT_EQ(engine::Time::TimeScale(), 0.01f);
  EXPECT_TRUE(rig.results.empty());
}

TEST(AccuracyWidgetTest, FullSpeedComesBackOneRealSecondAfterTheStopAndLateTouchesDoNothing) {
  Rig rig;
  rig.widget.OnTouch(Vec3(0.0f), 0.0f);  // not started yet
  EXPECT_TRUE(rig.results.empty());
  engine::Time::SetTimeScale(0.5f);  // whatever it was before, the widget restores 1
  rig.widget.StartWidget();
  rig.Frames(20);
  rig.widget.OnTouch(Vec3(0.0f), 0.0f);
  ASSERT_EQ(rig.results.size(), 1u);
  EXPECT_FALSE(rig.widget.IsActive());
  const float stoppedAt = rig.NeedleZ();
  int frames = 0;
  // The cap of 200 ends the loop if the scale never returns to 1; the count is then checked
  // against 60 frames, one real second.
  while (engine::Time::TimeScale() != 1.0f && frames < 200) {
    EXPECT_TRUE(rig.root.activeSelf());
    rig.widget.OnTouch(Vec3(0.0f), 0.0f);
    rig.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  EXPECT_FALSE(rig.root.activeSelf());
  EXPECT_EQ(rig.results.size(), 1u);
  EXPECT_EQ(rig.NeedleZ(), stoppedAt);
}

TEST(AccuracyWidgetTest, DestroyingTheWidgetMidSwingGivesTheGameItsSpeedBack) {
  Rig rig;
  rig.widget.StartWidget();
  rig.Frames(5);
  // No touch has come, so the scale is still 0.01 here and the destruction has to bring it back to
  // 1.
  engine::Destroy(rig.widget);
  rig.Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}
