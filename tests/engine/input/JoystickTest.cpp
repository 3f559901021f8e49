/*
 * Drives a Joystick component with queued pointer events and checks its axes, the finger it
 * follows and where its base and knob sit. Press, Drag and Lift each queue one event and run one
 * frame, so the stick is up to date when they return. A finger has to begin in the stick's area to
 * be taken, and it is kept until it lifts or the stick is disabled.
 */
#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// With the centre at (200, 200) and a radius of 100, an axis is the finger's offset in pixels
// divided by 100.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Screen::Set(540, 960, 160.0f);
    joystick = &scene.CreateGameObject("joystick").AddComponent<Joystick>();
    joystick->center = Vec2(200.0f, 200.0f);
    joystick->radius = 100.0f;
  }
  void TearDown() override { Input::Reset(); }

  void Press(int id, Vec2 p) {
    Input::QueuePointerDown(id, p.x, p.y);
    scene.RunFrame(Frame);
  }
  void Drag(int id, Vec2 p) {
    Input::QueuePointerMove(id, p.x, p.y);
    scene.RunFrame(Frame);
  }
  // The release is queued at (0, 0), far off the stick; the axes must read zero afterwards, so
  // that position must not steer it.
  void Lift(int id) {
    Input::QueuePointerUp(id, 0.0f, 0.0f);
    scene.RunFrame(Frame);
  }

  Scene scene;
  // Points into the scene, which owns the component; it must be set again if that object is
  // destroyed.
  Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, AxesFollowTheFingerClampedToTheRim) {
  struct Case {
    const char* what;
    Vec2 finger;
    float deadZone;
    Vec2 axes;
  };
  // One over the square root of two. The finger at (0, 400) is offset by (-200, 200); cut back to
  // length 1 along the same direction, that is (-d, d).
  const float d = 0.70710678f;
  // In the dead zone rows, 15 / 100 = 0.15 lies under 0.2 and reads 0, while 30 / 100 = 0.3 is
  // passed on as it is; rescaling would have given 0.125.
  const std::vector<Case> cases = {
      {"centre", {200, 200}, 0.0f, {0, 0}},
      {"right rim", {300, 200}, 0.0f, {1, 0}},
      {"left rim", {100, 200}, 0.0f, {-1, 0}},
      {"top rim", {200, 300}, 0.0f, {0, 1}},
      {"bottom rim", {200, 100}, 0.0f, {0, -1}},
      {"half right", {250, 200}, 0.0f, {0.5f, 0}},
      {"far beyond the rim, up-left", {0, 400}, 0.0f, {-d, d}},
      {"inside the dead zone", {215, 200}, 0.2f, {0, 0}},
      {"just past the dead zone, not rescaled", {230, 200}, 0.2f, {0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    joystick->deadZone = c.deadZone;
    // Pressing at the centre first lets a case drag beyond the rim, where a press would not be
    // taken.
    Press(1, {200, 200});
    ASSERT_TRUE(joystick->isHeld());
    Drag(1, c.finger);
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-5f);
    EXPECT_LE(glm::length(joystick->knobPosition() - joystick->baseCenter()), 100.0f + 1e-3f);
    Lift(1);
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f)) << "released to zero";
  }
}

TEST_F(JoystickTest, IgnoresTouchesThatBeganElsewhere) {
  Press(1, {450, 800});
  Drag(1, {300, 200});  // slides onto the rim
  EXPECT_FALSE(joystick->isHeld());
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));

  // A finger begun inside drives it; a later one, begun inside too, does not take over.
  Press(2, {200, 250});
  EXPECT_EQ(joystick->fingerId(), 2);
  EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);
  Press(3, {150, 200});
  // Had finger 3 taken over, the horizontal axis would now read -1.
  Drag(3, {100, 200});
  EXPECT_EQ(joystick->fingerId(), 2);
  EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-5f);
  EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);

  Lift(1);
  EXPECT_EQ(joystick->fingerId(), 2) << "lifting an unrelated finger changes nothing";
  // Finger 3 is still down and began inside, yet the stick does not pass to it.
  Lift(2);
  EXPECT_FALSE(joystick->isHeld());
}

TEST_F(JoystickTest, FloatingBaseAppearsWhereTheTouchBegins) {
  joystick->floating = true;  // activation area: the lower half of a 540 x 960 screen
  EXPECT_FALSE(joystick->visible());

  Press(1, {270, 700});  // upper half
  EXPECT_FALSE(joystick->isHeld());
  Lift(1);

  // The base moves to the press point, so the axes start at zero; the drag from y = 100 to 160
  // then gives 60 / 100 = 0.6.
  Press(2, {400, 100});
  EXPECT_TRUE(joystick->visible());
  EXPECT_EQ(joystick->baseCenter(), Vec2(400.0f, 100.0f));
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
  Drag(2, {400, 160});
  EXPECT_NEAR(joystick->Vertical(), 0.6f, 1e-5f);
  EXPECT_EQ(joystick->knobPosition(), Vec2(400.0f, 160.0f));
  Lift(2);
  EXPECT_FALSE(joystick->visible());
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, AxesAreReadyInTheFrameTheTouchMoves) {
  // A reader in Update sees the axes of this frame's touches, whatever the creation order.
  struct Reader final : public Component {
    Ref<Joystick> stick;
    // Starts outside the axis range of -1 to 1, so an Update that never ran cannot look like a
    // reading.
    float seen = -2.0f;
    void Update() override { seen = stick->Horizontal(); }
  };
  // The fixture's stick already exists, so it is replaced to get a reader that was created before
  // its joystick.
  scene.DestroyImmediate(joystick->gameObject());
  Reader& reader = scene.CreateGameObject("reader, created first").AddComponent<Reader>();
  joystick = &scene.CreateGameObject("joystick").AddComponent<Joystick>();
  joystick->center = Vec2(200.0f, 200.0f);
  joystick->radius = 100.0f;
  // Set before the first frame, because Update dereferences it.
  reader.stick = joystick;
  Press(1, {200, 200});
  Drag(1, {280, 200});
  EXPECT_NEAR(reader.seen, 0.8f, 1e-5f);
}

TEST_F(JoystickTest, DisablingReleases) {
  Press(1, {200, 200});
  Drag(1, {300, 200});
  joystick->SetEnabled(false);
  // No frame has run since the call, so SetEnabled itself must clear the axes.
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
  joystick->SetEnabled(true);
  // Finger 1 was never lifted, but its Began frame has passed, so moving it cannot take the stick
  // again.
  Drag(1, {100, 200});
  EXPECT_FALSE(joystick->isHeld()) << "the old touch does not come back";
}

}  // namespace
