// The first touch as the game reads it: press, hold and release, position and movement per frame.
#include "game/Cables/InputHandler.h"

#include <gtest/gtest.h>

#include <functional>

#include "CableTestScene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

using namespace cabletest;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {

// Input and Screen are set through static calls, so their state outlives a test; the fixture sets
// both before each test and puts them back after it.
class InputHandlerTest : public ::testing::Test {
 protected:
  InputHandlerTest() {
    Input::Reset();
    // Set before the handler is created, because the handler keeps the density it finds at its
    // creation. 200 also differs from the 160 restored below, so a fixed 160 would not pass.
    engine::Screen::Set(540, 960, 200.0f);
    handler = &scene.CreateGameObject("Input").AddComponent<InputHandler>();
  }
  ~InputHandlerTest() override {
    Input::Reset();
    engine::Screen::Set(540, 960, 160.0f);
  }
  engine::Scene scene;
  InputHandler* handler = nullptr;
};

// One frame: what was fed before it, then what the handler answers during it.
struct Step {
  const char* what;
  // Queues the input events; runs before the frame, so that the frame picks them up.
  std::function<void()> feed;
  // True in the frame of the press alone, and held is true in that frame as well; in the frame of
  // a lift only up is true.
  bool down;
  bool held;
  bool up;
  // In pixels with z at 0; all zero when no finger is down or lifting.
  Vec3 position;
  // Pixels moved since the frame before, zero in the frame of a press. A lift can still move: from
  // 140 to 150 in x gives 10.
  Vec2 delta;
};

}  // namespace

TEST_F(InputHandlerTest, FollowsTheFirstTouchFrameByFrame) {
  const Step steps[] = {
      {"no touch", [] {}, false, false, false, {0, 0, 0}, {0, 0}},
      {"press", [] { Input::QueuePointerDown(1, 100.0f, 200.0f); }, true, true, false, {100, 200, 0}, {0, 0}},
      {"slide",
       [] { Input::QueuePointerMove(1, 140.0f, 170.0f); },
       false,
       true,
       false,
       {140, 170, 0},
       {40, -30}},
      {"hold still", [] {}, false, true, false, {140, 170, 0}, {0, 0}},
      {"a second finger comes down",
       [] { Input::QueuePointerDown(2, 400.0f, 400.0f); },
       false,
       true,
       false,
       {140, 170, 0},
       {0, 0}},
      {"the second finger lifts",
       [] { Input::QueuePointerUp(2, 400.0f, 400.0f); },
       false,
       true,
       false,
       {140, 170, 0},
       {0, 0}},
      {"lift", [] { Input::QueuePointerUp(1, 150.0f, 170.0f); }, false, false, true, {150, 170, 0}, {10, 0}},
      {"gone", [] {}, false, false, false, {0, 0, 0}, {0, 0}},
      {"press again",
       [] { Input::QueuePointerDown(1, 10.0f, 20.0f); },
       true,
       true,
       false,
       {10, 20, 0},
       {0, 0}},
      {"cancelled", [] { Input::QueuePointerCancel(1); }, false, false, true, {10, 20, 0}, {0, 0}},
  };
  // The steps share one scene and run in order, each building on the last: the slide's (40, -30)
  // is measured from the press at (100, 200). The cancel ends the touch as a lift does, but at its
  // last known position.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.feed();
    Frames(scene, 1);
    EXPECT_EQ(InputHandler::GetMouseButtonDown(), step.down);
    EXPECT_EQ(InputHandler::GetMouseButton(), step.held);
    EXPECT_EQ(InputHandler::GetMouseButtonUp(), step.up);
    EXPECT_EQ(InputHandler::GetMousePosition(), step.position);
    EXPECT_EQ(InputHandler::DeltaMousePosition(), step.delta);
    // At 200 dots per inch the slide of (40, -30) pixels is (0.2, -0.15) inches.
    EXPECT_EQ(InputHandler::DeltaMouseInchesPosition(), step.delta / 200.0f);
  }
}

TEST_F(InputHandlerTest, ASecondFingerIsNeverTheFirstTouch) {
  Input::QueuePointerDown(1, 100.0f, 100.0f);
  Frames(scene, 1);
  // Both events fall in one frame, in which the lifting finger still counts as the first touch.
  Input::QueuePointerUp(1, 100.0f, 100.0f);
  Input::QueuePointerDown(2, 300.0f, 300.0f);
  Frames(scene, 1);
  EXPECT_TRUE(InputHandler::GetMouseButtonUp());
  EXPECT_FALSE(InputHandler::GetMouseButtonDown()) << "the second finger's press is not the first touch's";
  Frames(scene, 1);  // the second finger is the only one now, but it never began as the first
  EXPECT_FALSE(InputHandler::GetMouseButtonDown());
  // Held can thus be true with no press reported before it, so a drag must start from the press
  // and not from held.
  EXPECT_TRUE(InputHandler::GetMouseButton());
  EXPECT_EQ(InputHandler::GetMousePosition(), Vec3(300.0f, 300.0f, 0.0f));
}

TEST_F(InputHandlerTest, InstanceDensityAndCamera) {
  EXPECT_EQ(InputHandler::Instance(), handler);
  EXPECT_EQ(InputHandler::ScreenDPI(), 200.0f);
  engine::Screen::Set(540, 960, 320.0f);
  EXPECT_EQ(InputHandler::ScreenDPI(), 200.0f) << "read when the handler was created";
  EXPECT_EQ(InputHandler::GetScreenDPI(), 320.0f);

  EXPECT_EQ(InputHandler::GameCamera(), nullptr);
  engine::GameObject& main = scene.CreateGameObject("Main Camera");
  main.tag = "MainCamera";
  engine::Camera& mainCamera = main.AddComponent<engine::Camera>();
  EXPECT_EQ(InputHandler::GameCamera(), &mainCamera) << "a main camera made after the handler is found";
  engine::Camera& other = scene.CreateGameObject("Other Camera").AddComponent<engine::Camera>();
  InputHandler::SetGameCamera(&other);
  EXPECT_EQ(InputHandler::GameCamera(), &other);
  // Null drops the camera set by hand, and the lookup falls back to the main camera.
  InputHandler::SetGameCamera(nullptr);
  EXPECT_EQ(InputHandler::GameCamera(), &mainCamera);

  // The handler pointer must not be used after this frame.
  engine::Destroy(handler->gameObject());
  Frames(scene, 1);
  EXPECT_EQ(InputHandler::Instance(), nullptr);
}
