// The tutorial hand: follows the finger on its canvas, shows the pressed picture while the finger
// is down, and stays hidden for good when the game's hand switch is off.
#include "game/Cables/HandController.h"

#include <gtest/gtest.h>

#include <functional>

#include "CableTestScene.h"
#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

using namespace cabletest;
using engine::Input;
using engine::Vec2;

namespace {

class HandControllerTest : public ::testing::TestWithParam<bool> {
 protected:
  HandControllerTest() {
    Input::Reset();
    engine::Screen::Set(540, 960, 160.0f);
    GameManager& manager = scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    manager.handActive = GetParam();

    engine::GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& handObject = scene.CreateGameObject("Hand", &canvasObject.transform());
    handObject.AddComponent<engine::RectTransform>();
    normal = &Picture("Normal", handObject);
    down = &Picture("Down", handObject);
    hand = &handObject.AddComponent<HandController>();
    hand->normalHand = normal;
    hand->handDown = down;
    hand->parentCanvas = &canvas;
  }
  ~HandControllerTest() override { Input::Reset(); }

  engine::Image& Picture(const char* name, engine::GameObject& parent) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<engine::Image>();
  }

  MemoryStore store;
  engine::Log::Capture log;  // the manager has no gameplay controller here, and says so
  engine::Scene scene;
  engine::Image* normal = nullptr;
  engine::Image* down = nullptr;
  HandController* hand = nullptr;
};

}  // namespace

TEST_P(HandControllerTest, FollowsTheFingerWithThePressedPictureOnlyWhenTheSwitchIsOn) {
  const bool on = GetParam();
  const struct {
    const char* what;
    std::function<void()> feed;
    bool pressed;
    Vec2 at;
  } steps[] = {
      {"before any touch", [] {}, false, {0.0f, 0.0f}},
      {"press", [] { Input::QueuePointerDown(1, 100.0f, 200.0f); }, true, {100.0f, 200.0f}},
      {"slide", [] { Input::QueuePointerMove(1, 300.0f, 500.0f); }, true, {300.0f, 500.0f}},
      {"lift", [] { Input::QueuePointerUp(1, 320.0f, 520.0f); }, false, {320.0f, 520.0f}},
      {"up", [] {}, false, {320.0f, 520.0f}},
  };
  engine::Vec3 laidOut{0.0f};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.feed();
    Frames(scene, 1);
    if (&step == &steps[0]) laidOut = hand->transform().position();
    EXPECT_EQ(hand->IsActive(), on);
    EXPECT_EQ(normal->enabled(), on && !step.pressed);
    EXPECT_EQ(down->enabled(), on && step.pressed);
    const engine::Vec3 at = hand->transform().position();
    if (on) {
      EXPECT_NEAR(at.x, step.at.x, 1e-3f);
      EXPECT_NEAR(at.y, step.at.y, 1e-3f);
    } else {
      EXPECT_EQ(at, laidOut) << "a switched-off hand stays where the layout put it";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HandSwitch, HandControllerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "On" : "Off";
                         });
