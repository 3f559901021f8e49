// The character collider: falling under gravity, standing, sliding along walls, climbing steps
// and reporting what it ran into.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Walks at `walk` world units per second and falls under the physics gravity, like the runner.
class Walker final : public Component {
 public:
  Vec3 walk{0.0f};
  std::vector<ControllerColliderHit> hits;
  std::vector<bool> grounded;  // after each frame's Move

 protected:
  void Update() override {
    auto& controller = *GetComponent<CharacterController>();
    _fall = controller.isGrounded() ? Vec3(0.0f) : _fall + Physics::gravity() * Time::DeltaTime();
    controller.Move((walk + _fall) * Time::DeltaTime());
    grounded.push_back(controller.isGrounded());
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }

 private:
  Vec3 _fall{0.0f};
};

struct Yard {
  Scene scene;
  BoxCollider* floor = nullptr;
  CharacterController* controller = nullptr;
  Walker* walker = nullptr;

  // A floor whose top is at y = 0; a controller 2 high with radius 0.5, its feet at `feet`.
  explicit Yard(const Vec3& feet) {
    floor = &AddBox(scene, "floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f), false);
    GameObject& runner = scene.CreateGameObject("runner");
    runner.transform().SetPosition(feet + Vec3(0.0f, 1.0f, 0.0f));
    controller = &runner.AddComponent<CharacterController>();
    walker = &runner.AddComponent<Walker>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  Vec3 feet() const { return controller->transform().position() - Vec3(0.0f, 1.0f, 0.0f); }
};

TEST(CharacterController, FallsOntoTheFloorAndStaysGrounded) {
  Yard yard(Vec3(0.0f, 2.0f, 0.0f));
  yard.Run(1);
  EXPECT_FALSE(yard.walker->grounded.back());
  EXPECT_LT(yard.feet().y, 2.0f);
  EXPECT_TRUE(yard.walker->hits.empty());
  // A fall of 2 units under 9.81 takes about 0.64 s; give it a second.
  yard.Run(60);
  EXPECT_TRUE(yard.controller->isGrounded());
  EXPECT_NEAR(yard.feet().y, 0.0f, 1e-3f);
  ASSERT_FALSE(yard.walker->hits.empty());
  const ControllerColliderHit& landing = yard.walker->hits.front();
  EXPECT_EQ(landing.collider, Ref<Collider>(yard.floor));
  EXPECT_EQ(landing.controller, Ref<CharacterController>(yard.controller));
  EXPECT_NEAR(landing.normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(landing.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(landing.moveDirection.y, -1.0f, 1e-4f);
  EXPECT_GT(landing.moveLength, 0.0f);
  // Standing still, it stays on the ground, frame after frame, without sinking.
  const size_t groundedFrames = yard.walker->grounded.size();
  yard.Run(30);
  for (size_t i = groundedFrames; i < yard.walker->grounded.size(); ++i)
    EXPECT_TRUE(yard.walker->grounded[i]) << i;
  EXPECT_NEAR(yard.feet().y, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(yard.controller->velocity()), 0.0f, 1e-3f);
}

TEST(CharacterController, SlidesAlongAWall) {
  Yard yard(Vec3(0.0f));
  // A wall whose face is at x = 1.5; the controller walks diagonally into it.
  BoxCollider& wall = AddBox(yard.scene, "wall", Vec3(2.0f, 1.0f, 0.0f), Vec3(1.0f, 4.0f, 40.0f), false);
  yard.walker->walk = Vec3(3.0f, 0.0f, 3.0f);
  yard.Run(60);
  const Vec3 feet = yard.feet();
  EXPECT_NEAR(feet.x, 1.0f, 1e-3f) << "stopped by the wall, one radius from its face";
  EXPECT_NEAR(feet.z, 3.0f, 0.06f) << "the motion along the wall is kept";
  EXPECT_TRUE(yard.controller->isGrounded());
  EXPECT_TRUE(yard.controller->collisionFlags() & CharacterController::Sides);
  bool wallHit = false;
  for (const ControllerColliderHit& h : yard.walker->hits) {
    if (h.collider != Ref<Collider>(wall)) continue;
    wallHit = true;
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(h.point.x, 1.5f, 1e-3f);
  }
  EXPECT_TRUE(wallHit);
}

TEST(CharacterController, ClimbsLowStepsOnlyAndIgnoresTriggersAndIgnoredLayers) {
  struct Case {
    const char* name;
    float stepHeight;
    bool trigger;
    bool ignoredLayer;
    bool passes;
    float feetY;  // on the far side of the obstacle
  };
  const Case table[] = {
      {"low step", 0.2f, false, false, true, 0.2f},
      {"high step", 0.6f, false, false, false, 0.0f},
      {"trigger", 2.0f, true, false, true, 0.0f},
      {"ignored layer", 2.0f, false, true, true, 0.0f},
  };
  for (const Case& c : table) {
    Yard yard(Vec3(0.0f));
    BoxCollider& block = AddBox(yard.scene, "block", Vec3(3.0f, c.stepHeight * 0.5f, 0.0f),
                                Vec3(2.0f, c.stepHeight, 10.0f), c.trigger);
    block.gameObject().layer = 8;
    if (c.ignoredLayer) Physics::IgnoreLayerCollision(0, 8);
    yard.walker->walk = Vec3(2.0f, 0.0f, 0.0f);
    yard.Run(5);   // land first
    yard.Run(90);  // 3 units: onto the middle of the block at x = 3
    const Vec3 feet = yard.feet();
    if (c.passes) {
      EXPECT_GT(feet.x, 2.5f) << c.name;
      EXPECT_NEAR(feet.y, c.feetY, 2e-3f) << c.name;
    } else {
      EXPECT_NEAR(feet.x, 1.5f, 1e-3f) << c.name << ": stopped at the block's face";
    }
  }
}

TEST(Rigidbody, DynamicBodyFallsAndRestsWhileKinematicStays) {
  Scene scene;
  AddBox(scene, "floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f), false);
  SphereCollider& ball = AddSphere(scene, "ball", Vec3(0.0f, 3.0f, 0.0f), 0.5f, false);
  ball.gameObject().AddComponent<Rigidbody>();
  SphereCollider& held = AddSphere(scene, "held", Vec3(2.0f, 3.0f, 0.0f), 0.5f, false);
  AddKinematicBody(held.gameObject());
  for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 1e-3f);
  EXPECT_NEAR(ball.gameObject().GetComponent<Rigidbody>()->velocity.y, 0.0f, 1e-3f);
  EXPECT_EQ(held.transform().position(), Vec3(2.0f, 3.0f, 0.0f));
}

}  // namespace
