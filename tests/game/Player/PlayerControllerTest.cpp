// The runner: heading from the joystick, walking along its facing, gravity, frozen input, the
// animation parameters it feeds, and contacts dispatched by layer.
#include "game/Player/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Cables/InputHandler.h"
#include "game/Player/PlayerAnimationController.h"
#include "game/Player/PlayerCollisionHandler.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vec2;
using engine::Vec3;
// The tests count time in these fixed steps: 30 frames are 0.5 s and 120 frames are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// The scene owns the objects behind these pointers, so they are good only while the Runner lives.
// The speed callback captures `this`, so a Runner must stay where it was built and not be copied
// or moved.
struct Runner {
  engine::Scene scene;
  InputHandler* input = nullptr;
  engine::Joystick* joystick = nullptr;
  PlayerController* player = nullptr;
  engine::CharacterController* body = nullptr;
  std::vector<float> speeds;  // OnMoveSpeedChanged, in order

  explicit Runner(Vec3 start = Vec3(0.0f, 0.02f, 0.0f)) {
    // Input state is global to the process, so it is cleared before the scene is built as well as
    // after the test.
    engine::Input::Reset();
    engine::GameObject& ground = scene.CreateGameObject("Ground");
    ground.AddComponent<engine::BoxCollider>().size = Vec3(100.0f, 0.2f, 100.0f);
    // The box is 0.2 thick and centred at -0.1, which puts its top face at y = 0. The default
    // start is 0.02 above that.
    ground.transform().SetPosition(Vec3(0.0f, -0.1f, 0.0f));
    joystick = &scene.CreateGameObject("Joystick").AddComponent<engine::Joystick>();
    joystick->center = Vec2(200.0f, 200.0f);
    joystick->radius = 100.0f;
    input = &scene.CreateGameObject("Input").AddComponent<InputHandler>();
    input->joystick = joystick;
    input->isActive = true;
    engine::GameObject& go = scene.CreateGameObject("Runner");
    go.transform().SetPosition(start);
    body = &go.AddComponent<engine::CharacterController>();
    body->center = Vec3(0.0f, 1.0f, 0.0f);
    player = &go.AddComponent<PlayerController>();
    player->characterController = body;
    player->OnMoveSpeedChanged.Subscribe([this](float s) { speeds.push_back(s); });
  }
  // Push never lifts its finger, so without this reset the touch would carry over into the next
  // test.
  ~Runner() { engine::Input::Reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  /// A finger comes down on the joystick's centre and pushes it to `axes` (each -1..1).
  void Push(Vec2 axes) {
    // The press gets a frame of its own, so the joystick is held at its centre before the finger
    // moves.
    engine::Input::QueuePointerDown(1, joystick->center.x, joystick->center.y);
    Frames(1);
    const Vec2 at = joystick->center + axes * joystick->radius;
    // The move is only queued here and takes effect in the caller's next Frames. With centre
    // 200,200 and radius 100, axes {0, 1} put the finger at 200,300.
    engine::Input::QueuePointerMove(1, at.x, at.y);
  }
  Vec3 position() const { return player->transform().position(); }
};

TEST(PlayerControllerTest, TheJoystickDirectionSetsTheHeadingAndTheRunnerWalksThatWay) {
  struct Case {
    const char* what;
    Vec2 axes;
    float heading;
  };
  // The square root of one half, so the diagonal pushes have length 1 and must report full speed
  // like the straight ones.
  const float d = 0.70710678f;
  const std::vector<Case> cases = {
      {"up", {0, 1}, 0.0f},      {"right", {1, 0}, 90.0f},    {"down", {0, -1}, 180.0f},
      {"left", {-1, 0}, 270.0f}, {"up-right", {d, d}, 45.0f}, {"down-left", {-d, -d}, 225.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh runner for each case, since the finger stays down and the previous heading would
    // remain.
    Runner r;
    r.player->moveSpeed = 2.0f;
    r.Frames(10);  // settle on the ground
    r.Push(c.axes);
    r.Frames(1);
    // Headings run clockwise from up in 0 to 360, so left is 270 and not -90.
    EXPECT_NEAR(r.player->targetAngle(), c.heading, 0.01f);
    const Vec3 start = r.position();
    r.Frames(120);
    const Vec3 facing = engine::Math::AngleAxis(c.heading, engine::Math::Up) * engine::Math::Forward;
    // A dot product of 0.9998 allows a little over one degree between the two directions.
    EXPECT_GT(glm::dot(r.player->transform().forward(), facing), 0.9998f) << "turned to the heading";
    const Vec3 moved = r.position() - start;
    // The ideal is 4 m. The bound is 3.2 m because the runner walks along its facing, so the
    // frames spent turning carry it off the heading.
    EXPECT_GT(glm::dot(moved, facing), 0.8f * 2.0f * 2.0f) << "walked about 2 s at 2 m/s along it";
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    // The event carries the joystick's deflection, 1 at full push, and not moveSpeed, which is 2
    // here.
    EXPECT_NEAR(r.speeds.back(), 1.0f, 1e-4f);
  }
}

TEST(PlayerControllerTest, ATinyDeflectionWalksWithoutTurning) {
  Runner r;
  r.player->moveSpeed = 2.0f;
  r.player->UpdateMoveSpeed(4);
  EXPECT_FLOAT_EQ(r.player->moveSpeedMultiplier(), 1.3f);
  // Turned 30 degrees away from the default, so walking along the facing can be told apart from
  // walking towards the push.
  r.player->transform().SetRotation(engine::Math::AngleAxis(30.0f, engine::Math::Up));
  r.Frames(10);
  ASSERT_TRUE(r.body->isGrounded());
  // This is half a pixel on the 100 pixel radius.
  r.Push(Vec2(0.005f, 0.0f));  // pushed right, but too little to turn
  r.Frames(1);
  // Taken after the frame that applied the push, so the next 60 frames are all walked at the same
  // speed.
  const Vec3 start = r.position();
  const engine::Quat turned = r.player->transform().rotation();
  r.Frames(60);
  EXPECT_NEAR(r.speeds.back(), 0.005f, 1e-5f);
  // A push to the right would set 90 if it counted as a turn.
  EXPECT_FLOAT_EQ(r.player->targetAngle(), 0.0f);
  EXPECT_NEAR(engine::Math::Angle(r.player->transform().rotation(), turned), 0.0f, 1e-3f);
  // Deflection times moveSpeed times multiplier over one second: 0.005 * 2 * 1.3 = 0.013 m along
  // the facing.
  const Vec3 expected = r.player->transform().forward() * (0.005f * 2.0f * 1.3f * 60.0f * kFrame);
  EXPECT_LT(glm::length(r.position() - start - expected), 1e-5f);
}

TEST(PlayerControllerTest, AtRestOnlyGravityMovesItAndInactiveInputFreezesEvenAFall) {
  Runner falling(Vec3(0.0f, 5.0f, 0.0f));
  falling.Frames(20);
  const Vec3 afterFall = falling.position();
  EXPECT_LT(afterFall.y, 5.0f - 0.1f) << "airborne at rest, it falls";
  EXPECT_NEAR(afterFall.x, 0.0f, 1e-6f);
  EXPECT_NEAR(afterFall.z, 0.0f, 1e-6f);
  EXPECT_LT(falling.player->gravityMove().y, 0.0f);
  // This also needs the event to be raised at rest, since back() must not be called on an empty
  // vector.
  EXPECT_EQ(falling.speeds.back(), 0.0f);

  falling.input->isActive = false;
  // Push runs one frame itself, so the runner is frozen for 31 frames in total.
  falling.Push(Vec2(1.0f, 0.0f));
  falling.Frames(30);
  // Compared exactly, without a tolerance: a frozen runner must not drift at all, even in
  // mid-fall.
  EXPECT_EQ(falling.position(), afterFall) << "no movement, no gravity while the input is inactive";
  EXPECT_EQ(falling.player->targetAngle(), 0.0f) << "and no turning";
  EXPECT_EQ(falling.speeds.back(), 0.0f);

  // The finger is still held to the right from the Push above, so only the landing is checked from
  // here on and not x or z.
  falling.input->isActive = true;
  falling.Frames(120);
  EXPECT_TRUE(falling.body->isGrounded());
  EXPECT_EQ(falling.player->gravityMove(), Vec3(0.0f)) << "landing resets the fall";
}

TEST(PlayerControllerTest, AnimationFollowsTheSpeedAndTheUpgradeFlagClearsAfterItsOwnDelay) {
  Runner r;
  engine::GameObject& go = r.player->gameObject();
  engine::Animator& animator = go.AddComponent<engine::Animator>();
  engine::AnimatorController controller;
  controller.parameters = {{"MoveSpeed", engine::AnimatorController::ParameterType::Float, 0.0f, false},
                           {"Carry", engine::AnimatorController::ParameterType::Bool, 0.0f, false},
                           {"Upgrade", engine::AnimatorController::ParameterType::Bool, 0.0f, false}};
  animator.controller = controller;
  // The references are filled in before the component joins the object, so they are already set by
  // the time it first runs.
  auto made = std::make_unique<PlayerAnimationController>();
  made->animator = &animator;
  made->playerController = r.player;
  auto& anim = static_cast<PlayerAnimationController&>(go.AddComponent(std::move(made)));

  r.Frames(2);
  r.Push(Vec2(0.0f, 0.5f));
  r.Frames(1);
  EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 0.5f, 1e-4f);
  // The finger stays at half deflection, so the drop to zero comes from the inactive input alone.
  r.input->isActive = false;
  r.Frames(1);
  EXPECT_EQ(animator.GetFloat("MoveSpeed"), 0.0f);

  // Carry is a flag and not a count: two items set it and zero clears it.
  anim.UpdateCarryCount(2);
  EXPECT_TRUE(animator.GetBool("Carry"));
  anim.UpdateCarryCount(0);
  EXPECT_FALSE(animator.GetBool("Carry"));

  // Two calls 0.5 s apart: the first reset clears the flag 0.75 s after the first call.
  anim.UpgradeAnim();
  // Counted in frames from the first call, its reset falls due at 45 and that of the second call,
  // made at 30, at 75. The checks at 44 and 46 stand one frame either side of the first.
  r.Frames(30);
  anim.UpgradeAnim();
  r.Frames(14);
  EXPECT_TRUE(animator.GetBool("Upgrade"));
  r.Frames(2);
  EXPECT_FALSE(animator.GetBool("Upgrade"));
  anim.UpgradeAnim();  // set again; the second call's reset, due at 1.25 s, clears it
  // The third call came at frame 46, so its own reset is not due until 91. The flag still set at
  // 73 and clear at 76 shows that a later call does not cancel or postpone a pending reset.
  r.Frames(27);
  EXPECT_TRUE(animator.GetBool("Upgrade"));
  r.Frames(3);
  EXPECT_FALSE(animator.GetBool("Upgrade"));
}

// Records the contacts it is handed.
struct Recorder : IColliderHit, ITriggerEnter, ITriggerStay, Player::Collision_Handler::ITriggerExit {
  // Contacts in the order they arrived, with immediate repeats folded into one entry.
  std::vector<std::string> log;
  const PlayerCollisionHandler* handler = nullptr;
  void Hit(const engine::ControllerColliderHit& hit, PlayerCollisionHandler& h) override {
    Note("hit " + hit.gameObject()->name, h);
  }
  void TriggerEnter(engine::Collider& hit, PlayerCollisionHandler& h) override {
    Note("enter " + hit.name(), h);
  }
  void TriggerStay(engine::Collider& hit, PlayerCollisionHandler& h) override {
    Note("stay " + hit.name(), h);
  }
  void TriggerExit(engine::Collider& hit, PlayerCollisionHandler& h) override {
    Note("exit " + hit.name(), h);
  }
  // A contact that lasts reports again and again, so a line equal to the last one is dropped:
  // enter, stay, stay, exit leaves three entries. Only the last entry is compared, so two
  // alternating contacts would both keep being logged.
  void Note(std::string line, PlayerCollisionHandler& h) {
    if (log.empty() || log.back() != line) log.push_back(std::move(line));
    handler = &h;
  }
};

TEST(PlayerCollisionHandlerTest, ContactsGoToTheHandlerOfTheOtherObjectsLayerOnly) {
  Runner r;
  PlayerCollisionHandler& handler = r.player->gameObject().AddComponent<PlayerCollisionHandler>();
  auto recorder = std::make_shared<Recorder>();
  // One recorder serves all four registrations, so its single log also shows the order between
  // different kinds of contact.
  handler.RegisterColliderHit(PlayerCollisionHandler::CollectableAreaHit, recorder);
  handler.RegisterTriggerEnter(PlayerCollisionHandler::CollectableTriggerEnter, recorder);
  handler.RegisterTriggerStay(PlayerCollisionHandler::CollectableTriggerEnter, recorder);
  handler.RegisterTriggerExit(PlayerCollisionHandler::CollectableTriggerEnter, recorder);

  // The boxes are 2 high and centred at y = 1, so they stand on the ground across the runner's
  // path. Being 0.5 deep, the coin spans z 1.75 to 2.25, the cloud 2.75 to 3.25 and the fence
  // starts at 4.25, so no two overlap.
  auto place = [&](const char* name, int layer, float z, bool trigger) {
    engine::GameObject& go = r.scene.CreateGameObject(name);
    go.layer = layer;
    go.transform().SetPosition(Vec3(0.0f, 1.0f, z));
    engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
    box.size = Vec3(4.0f, 2.0f, 0.5f);
    box.isTrigger = trigger;
  };
  place("Coin", PlayerCollisionHandler::CollectableTriggerEnter, 2.0f, true);
  place("Cloud", 4, 3.0f, true);   // a trigger on a layer with no handler
  place("Fence", 5, 4.5f, false);  // a wall on a layer with no handler
  r.Frames(5);
  r.Push(Vec2(0.0f, 1.0f));
  r.player->moveSpeed = 3.0f;
  // Two seconds at 3 m/s would cover 6 m, enough to reach the fence at 4.25 with time to spare.
  r.Frames(120);  // walks through the coin and the cloud and stops at the fence
  EXPECT_LT(r.position().z, 4.5f);
  // The whole log is compared, so any entry for the ground, the cloud or the fence would fail
  // here.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter Coin", "stay Coin", "exit Coin"}));
  EXPECT_EQ(recorder->handler, &handler);

  // The fence's hits went nowhere; with it gone, a wall on the handled layer is reported.
  r.scene.Destroy(*r.scene.Find("Fence"));
  // The near face is 0.75 m ahead of the runner. The finger still pushes forward, and 30 frames at
  // 3 m/s can cover 1.5 m, so it walks into the wall.
  place("Area", PlayerCollisionHandler::CollectableAreaHit, r.position().z + 1.0f, false);
  r.Frames(30);
  ASSERT_FALSE(recorder->log.empty());
  EXPECT_EQ(recorder->log.back(), "hit Area");
}

}  // namespace
