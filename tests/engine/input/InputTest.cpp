/*
 * Feeds made-up pointer, mouse and key events into the static Input queue, runs whole scene frames
 * and checks the state that game code would read. Queued events show only after the next RunFrame,
 * so the tests queue, run a frame, then read. Input belongs to the whole process rather than to a
 * scene, which is why the fixture resets it around each test. Longer sequences are tables of steps
 * that build on one another, so reordering rows changes what the later ones should see.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

using namespace engine;

namespace {

// Expectations here are counted in frames, not seconds, so the exact step length does not affect
// them.
constexpr float Frame = 1.0f / 60.0f;

// gtest builds a new fixture, and so a new scene, for each test, but Input and Screen are static
// and would carry over. Resetting Input on both sides keeps a finger or key left down by one test
// out of the next.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    // The height of 960 matters to the coordinate flip test at the end, which expects y to be
    // mirrored against it.
    Screen::Set(540, 960, 160.0f);
  }
  void TearDown() override { Input::Reset(); }
  Scene scene;
};

// What the first touch looks like in one frame, after `feed` ran before it.
struct TouchStep {
  const char* what;
  // An empty function stands for a frame in which no event arrives.
  std::function<void()> feed;
  // With 0 here, the phase, position and delta of the row are not compared and only fill the
  // braces.
  int count;
  TouchPhase phase;
  Vec2 position;
  // Movement since the previous frame, not since the press.
  Vec2 delta;
};

// Scene and Input state run on from step to step. A wrong touch count ends this helper at once,
// because the later steps would fail only as a consequence; control still returns to the calling
// test.
void ExpectSteps(Scene& scene, const std::vector<TouchStep>& steps) {
  for (const TouchStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.feed();
    scene.RunFrame(Frame);
    ASSERT_EQ(Input::touchCount(), step.count);
    if (step.count == 0) continue;
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(EnumToString(t.phase), EnumToString(step.phase));
    EXPECT_EQ(t.position, step.position);
    EXPECT_EQ(t.deltaPosition, step.delta);
  }
}

// Several moves in one gap fold into one delta: from (15, 20) through (16, 21) to (17, 24) gives
// (2, 4). A release carries its own position, so ending at (18, 22) gives (1, -2), while a cancel
// has none and keeps the last one, (1, 2). Ended and Canceled touches stay readable for exactly
// one frame before the count drops to 0.
TEST_F(InputTest, TouchPhasesFollowPressMoveHoldRelease) {
  ExpectSteps(
      scene,
      {
          {"press", [] { Input::QueuePointerDown(3, 10.0f, 20.0f); }, 1, TouchPhase::Began, {10, 20}, {0, 0}},
          {"move", [] { Input::QueuePointerMove(3, 15.0f, 20.0f); }, 1, TouchPhase::Moved, {15, 20}, {5, 0}},
          {"two moves in a frame",
           [] { Input::QueuePointerMove(3, 16.0f, 21.0f), Input::QueuePointerMove(3, 17.0f, 24.0f); },
           1,
           TouchPhase::Moved,
           {17, 24},
           {2, 4}},
          {"hold", [] {}, 1, TouchPhase::Stationary, {17, 24}, {0, 0}},
          {"move to the same place",
           [] { Input::QueuePointerMove(3, 17.0f, 24.0f); },
           1,
           TouchPhase::Stationary,
           {17, 24},
           {0, 0}},
          {"release",
           [] { Input::QueuePointerUp(3, 18.0f, 22.0f); },
           1,
           TouchPhase::Ended,
           {18, 22},
           {1, -2}},
          {"gone", [] {}, 0, TouchPhase::Ended, {}, {}},
          {"press again",
           [] { Input::QueuePointerDown(3, 1.0f, 2.0f); },
           1,
           TouchPhase::Began,
           {1, 2},
           {0, 0}},
          {"canceled", [] { Input::QueuePointerCancel(3); }, 1, TouchPhase::Canceled, {1, 2}, {0, 0}},
          {"gone after cancel", [] {}, 0, TouchPhase::Ended, {}, {}},
      });
}

// Four events queued in one gap come out over four frames, one phase each. If they were all
// applied at once, code polling once per frame would miss both taps.
TEST_F(InputTest, PressesShorterThanAFrameAreNeverLost) {
  ExpectSteps(scene, {
                         {"press and release together",
                          [] {
                            Input::QueuePointerDown(1, 5.0f, 5.0f);
                            Input::QueuePointerUp(1, 5.0f, 5.0f);
                            // A quick second tap in the same gap keeps its order behind the first.
                            Input::QueuePointerDown(1, 7.0f, 5.0f);
                            // Lifting at x = 8 after pressing at 7 gives the last step its delta
                            // of (1, 0). The jump from 5 to 7 between the taps belongs to no
                            // touch, so the second Began still has a zero delta.
                            Input::QueuePointerUp(1, 8.0f, 5.0f);
                          },
                          1,
                          TouchPhase::Began,
                          {5, 5},
                          {0, 0}},
                         {"first release", [] {}, 1, TouchPhase::Ended, {5, 5}, {0, 0}},
                         {"second tap", [] {}, 1, TouchPhase::Began, {7, 5}, {0, 0}},
                         {"second release", [] {}, 1, TouchPhase::Ended, {8, 5}, {1, 0}},
                         {"gone", [] {}, 0, TouchPhase::Ended, {}, {}},
                     });
}

// The index is a place in the list of current touches, while fingerId names the finger, so code
// that follows one finger has to compare ids.
TEST_F(InputTest, SecondFingerLeavesTheFirstTouchAtIndexZero) {
  Input::QueuePointerDown(1, 100.0f, 100.0f);
  scene.RunFrame(Frame);
  Input::QueuePointerDown(2, 300.0f, 300.0f);
  scene.RunFrame(Frame);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100.0f, 100.0f));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vec2(100.0f, 100.0f)) << "the pointer follows the first touch";

  Input::QueuePointerMove(2, 310.0f, 300.0f);
  // Unlike a press and its release, a move and a release fit in one frame: finger 2 reads Ended
  // right away.
  Input::QueuePointerUp(2, 310.0f, 300.0f);
  scene.RunFrame(Frame);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  scene.RunFrame(Frame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1) << "out of range reads as no touch";
}

TEST_F(InputTest, MouseActsAsTheFirstTouch) {
  Input::QueueMouseMove(40.0f, 50.0f);
  scene.RunFrame(Frame);
  EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";
  EXPECT_EQ(Input::mousePosition(), Vec2(40.0f, 50.0f));

  // A button event has no position; the touch begins at the last queued mouse position, (40, 50).
  Input::QueueMouseButton(0, true);
  scene.RunFrame(Frame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseTouchId);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(40.0f, 50.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::QueueMouseMove(60.0f, 45.0f);
  scene.RunFrame(Frame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From (40, 50) to (60, 45) is 20 right and 5 down, as y grows upwards.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20.0f, -5.0f));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::QueueMouseButton(0, false);
  scene.RunFrame(Frame);
  // In the release frame the touch is still listed as Ended although the button already reads as
  // not held.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // The right button is a button, never a touch; with simulation off the left one is neither.
  Input::SetSimulateTouchWithMouse(false);
  // The simulated touch ended in the frame before, so a count of 0 shows both that it has gone and
  // that neither button starts a new one.
  Input::QueueMouseButton(1, true);
  Input::QueueMouseButton(0, true);
  scene.RunFrame(Frame);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

// Down and up are true for a single frame, held for the whole press. A repeated press of a held
// key does not raise down again, and a tap inside one gap reports its press first and its release
// a frame later.
TEST_F(InputTest, KeysGoDownAreHeldAndGoUp) {
  struct KeyStep {
    const char* what;
    std::function<void()> feed;
    bool held, down, up;
  };
  const std::vector<KeyStep> steps = {
      {"press", [] { Input::QueueKey(KeyCode::W, true); }, true, true, false},
      {"hold", [] {}, true, false, false},
      {"repeat while held", [] { Input::QueueKey(KeyCode::W, true); }, true, false, false},
      {"release", [] { Input::QueueKey(KeyCode::W, false); }, false, false, true},
      {"released", [] {}, false, false, false},
      {"tap within a frame", [] { Input::QueueKey(KeyCode::W, true), Input::QueueKey(KeyCode::W, false); },
       true, true, false},
      {"tap's release", [] {}, false, false, true},
  };
  for (const KeyStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.feed();
    scene.RunFrame(Frame);
    EXPECT_EQ(Input::GetKey(KeyCode::W), step.held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::W), step.down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::W), step.up);
    EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "other keys are untouched";
  }
}

TEST_F(InputTest, FocusLossCancelsTouchesAndReleasesKeys) {
  Input::QueuePointerDown(1, 10.0f, 10.0f);
  Input::QueueKey(KeyCode::Space, true);
  scene.RunFrame(Frame);
  // No pointer or key release is queued here: losing focus alone has to end both, or they would
  // stay down for good.
  Input::QueueFocusLost();
  scene.RunFrame(Frame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// Records what the first touch looked like in each hook.
class PhaseRecorder final : public Component {
 public:
  std::vector<std::string> log;
  // One-shot: Update clears it after queueing the release, so a single event is fed.
  bool feedDuringUpdate = false;

 protected:
  void Update() override {
    // Logged before the feed, so only the LateUpdate entry can show whether the queued event
    // leaked into the running frame.
    Record("Update");
    // Fed in the middle of a frame: must not change what LateUpdate sees.
    if (feedDuringUpdate) Input::QueuePointerUp(1, 0.0f, 0.0f), feedDuringUpdate = false;
  }
  void LateUpdate() override { Record("LateUpdate"); }

 private:
  void Record(const char* hook) {
    const std::string phase =
        Input::touchCount() ? std::string(EnumToString(Input::GetTouch(0).phase)) : "none";
    log.push_back(std::string(hook) + ":" + phase);
  }
};

// Frame 1 sees the press. In frame 2 the recorder queues the release during Update, yet both hooks
// read Stationary; frame 3 shows Ended and frame 4 has no touch.
TEST_F(InputTest, EveryHookOfAFrameSeesTheSamePhase) {
  PhaseRecorder& recorder = scene.CreateGameObject("recorder").AddComponent<PhaseRecorder>();
  Input::QueuePointerDown(1, 0.0f, 0.0f);
  scene.RunFrame(Frame);
  recorder.feedDuringUpdate = true;
  scene.RunFrame(Frame);
  scene.RunFrame(Frame);
  scene.RunFrame(Frame);
  const std::vector<std::string> expected = {"Update:Began",          "LateUpdate:Began", "Update:Stationary",
                                             "LateUpdate:Stationary", "Update:Ended",     "LateUpdate:Ended",
                                             "Update:none",           "LateUpdate:none"};
  EXPECT_EQ(recorder.log, expected);
}

// Only y changes: 960 - 0 = 960 at the top edge and 960 - 960 = 0 at the bottom.
TEST_F(InputTest, TopLeftPositionsFlipIntoBottomLeftPixels) {
  EXPECT_EQ(Input::FromTopLeft(10.0f, 0.0f), Vec2(10.0f, 960.0f));
  EXPECT_EQ(Input::FromTopLeft(10.0f, 960.0f), Vec2(10.0f, 0.0f));
}

}  // namespace
