// The tutorial hand: follows the finger on its canvas during gameplay, shows the pressed picture
// while the finger is down, and stays hidden for good when the game's hand switch is off; off
// gameplay (menu, no connection) it hides. Its ghost shows the first drag in a loop until the
// player picks a plug up.
#include "game/Cables/HandController.h"

#include <gtest/gtest.h>

#include <functional>

#include "CableTestScene.h"
#include "DragTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameManager.h"

using namespace cabletest;
using engine::Input;
using engine::Vec2;

namespace {

class HandControllerTest : public ::testing::TestWithParam<bool> {
 protected:
  HandControllerTest() {
    Input::Reset();
    engine::Screen::Set(540, 960, 160.0f);
    manager = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    manager->handActive = GetParam();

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
  GameManager* manager = nullptr;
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
    bool shown;  // in gameplay: the hand shows when the switch is on
  } steps[] = {
      {"before gameplay", [] {}, false, {0.0f, 0.0f}, false},
      {"a press on a screen", [] { Input::QueuePointerDown(1, 50.0f, 60.0f); }, true, {0.0f, 0.0f}, false},
      {"a lift on a screen", [] { Input::QueuePointerUp(1, 50.0f, 60.0f); }, false, {0.0f, 0.0f}, false},
      {"gameplay starts", [this] { manager->StartGameplay(); }, false, {50.0f, 60.0f}, true},
      {"press", [] { Input::QueuePointerDown(1, 100.0f, 200.0f); }, true, {100.0f, 200.0f}, true},
      {"slide", [] { Input::QueuePointerMove(1, 300.0f, 500.0f); }, true, {300.0f, 500.0f}, true},
      {"lift", [] { Input::QueuePointerUp(1, 320.0f, 520.0f); }, false, {320.0f, 520.0f}, true},
      {"up", [] {}, false, {320.0f, 520.0f}, true},
  };
  engine::Vec3 laidOut{0.0f};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.feed();
    Frames(scene, 1);
    if (&step == &steps[0]) laidOut = hand->transform().position();
    EXPECT_EQ(hand->IsActive(), on);
    EXPECT_EQ(normal->enabled(), on && step.shown && !step.pressed);
    EXPECT_EQ(down->enabled(), on && step.shown && step.pressed);
    const engine::Vec3 at = hand->transform().position();
    if (!step.shown) {
      EXPECT_EQ(at, laidOut) << "off gameplay the hand neither shows nor moves";
    } else if (on) {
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

namespace {

// The ghost on a board: a plug near the bottom, a socket point near the top.
class HandGhostTest : public DragTest {
 protected:
  HandGhostTest() {
    manager = &scene.CreateGameObject("GameManager").AddComponent<GameManager>();
    manager->handActive = true;
    engine::GameObject& canvasObject = scene.CreateGameObject("Hand Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& ghostObject = scene.CreateGameObject("Ghost", &canvasObject.transform());
    ghostObject.AddComponent<engine::RectTransform>();
    ghost = &ghostObject.AddComponent<engine::Image>();
    engine::GameObject& handObject = scene.CreateGameObject("Hand", &canvasObject.transform());
    handObject.AddComponent<engine::RectTransform>();
    hand = &handObject.AddComponent<HandController>();
    hand->parentCanvas = &canvas;
    plug = &MakeDraggablePlug(scene, "Plug", {0.0f, kPlugHeight, -3.0f}, 4);
    engine::GameObject& socket = scene.CreateGameObject("Socket");
    socket.transform().SetPosition({0.0f, 0.5f, 4.0f});
    hand->ghostHand = ghost;
    hand->ghostFrom = &plug->transform();
    hand->ghostTo = &socket.transform();
    hand->ghostDelay = 1.0f;
    hand->ghostDuration = 1.6f;
    to = ScreenOf(socket.transform().position());
  }
  Vec2 GhostAt() const { return Vec2(ghost->transform().position()); }

  engine::Log::Capture log;  // no gameplay controller here
  GameManager* manager = nullptr;
  engine::Image* ghost = nullptr;
  HandController* hand = nullptr;
  CableEndPoint* plug = nullptr;
  Vec2 to{0.0f};
};

}  // namespace

TEST_F(HandGhostTest, ShowsTheDragFromThePlugToTheSocketInALoopUntilAPlugIsPickedUp) {
  Frames(scene, 30);
  EXPECT_FALSE(hand->IsGhostShown()) << "no ghost over the menu";
  manager->StartGameplay();
  Frames(scene, 30);  // 0.5 s of gameplay
  EXPECT_FALSE(hand->IsGhostShown()) << "the ghost waits ghostDelay first";
  // Sample one loop (0.5 s press, 1.6 s drag, 0.5 s hold, 0.4 s fade, 0.6 s rest): the ghost starts
  // on the plug, ends on the socket, moves towards it the whole way, fades and comes back.
  const Vec2 from = ScreenOf(plug->transform().position());
  Frames(scene, 33);  // 1.05 s: pressing on the plug
  ASSERT_TRUE(hand->IsGhostShown());
  EXPECT_LT(glm::distance(GhostAt(), from), 2.0f);
  Frames(scene, 30);  // 0.55 s into the loop: the drag begins
  float last = glm::distance(GhostAt(), to);
  for (int i = 0; i < 5; ++i) {
    Frames(scene, 15);
    ASSERT_TRUE(hand->IsGhostShown()) << i;
    const float d = glm::distance(GhostAt(), to);
    EXPECT_LT(d, last) << "step " << i;
    last = d;
  }
  Frames(scene, 30);  // 2.3 s: holding on the socket
  EXPECT_LT(glm::distance(GhostAt(), to), 2.0f);
  Frames(scene, 54);  // 3.2 s: faded and resting
  EXPECT_FALSE(hand->IsGhostShown());
  Frames(scene, 30);  // the next loop
  EXPECT_TRUE(hand->IsGhostShown());
  EXPECT_LT(glm::distance(GhostAt(), from), 2.0f);

  // The player picks the plug up: the ghost goes, and stays away after the plug is let go.
  PressOn(*plug);
  EXPECT_TRUE(controller->HasObject());
  EXPECT_FALSE(hand->IsGhostShown());
  EXPECT_TRUE(hand->IsGhostDone());
  Lift();
  Frames(scene, 300);
  EXPECT_FALSE(hand->IsGhostShown());
}
