// The developer keys that shorten (W) and lengthen (S) a rope.
#include "game/Cables/RopeLengthController.h"

#include <gtest/gtest.h>

#include <vector>

#include "CableTestScene.h"
#include "engine/input/Input.h"

using namespace cabletest;
using engine::Input;
using engine::KeyCode;

TEST(RopeLengthControllerTest, KeysHeldChangeTheLengthBySpeedPerSecond) {
  const struct {
    const char* what;
    std::vector<KeyCode> keys;
    float expected;
  } cases[] = {
      {"W shortens", {KeyCode::W}, 3.0f - 0.5f * 2.0f},
      {"S lengthens", {KeyCode::S}, 3.0f + 0.5f * 2.0f},
      {"both cancel out", {KeyCode::W, KeyCode::S}, 3.0f},
      {"other keys do nothing", {KeyCode::A}, 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Input is reached through static calls, not through the scene, so a fresh scene alone would
    // not clear keys left by an earlier case.
    Input::Reset();
    engine::Scene scene;
    RopeLengthController& controller = scene.CreateGameObject("cable").AddComponent<RopeLengthController>();
    controller.speed = 2.0f;
    engine::GameObject& ropeObject = scene.CreateGameObject("rope", &controller.transform());
    engine::Rope& rope = ropeObject.AddComponent<engine::Rope>();
    rope.SetRestLength(3.0f);
    ropeObject.AddComponent<engine::RopeCursor>();
    // One frame runs before any key is queued, so the controller has already found its rope and
    // the length is still 3 when the hold begins.
    Frames(scene, 1);
    ASSERT_EQ(controller.rope.Get(), &rope) << "found through the cursor among the children";

    for (KeyCode key : c.keys) Input::QueueKey(key, true);
    // At speed 2, W alone takes 3 down to 2 and S alone brings it to 4.
    Frames(scene, 30);  // half a second held
    for (KeyCode key : c.keys) Input::QueueKey(key, false);
    // Ten frames with the keys up: a length that kept changing after release would drift by about
    // 0.33, far beyond the tolerance below.
    Frames(scene, 10);
    EXPECT_NEAR(rope.restLength(), c.expected, 1e-4f);
  }
  Input::Reset();
}
