// Ray casts and overlap queries against colliders sized by their transforms.

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// The query takes no scene and no frame is run first, so colliders must be found as soon as they
// are created.
TEST(Raycast, NearestHitWithinMaskAndDistance) {
  Scene scene;
  // Boxes 1 unit deep, facing the ray at z = 4.5, 9.5 and 14.5.
  AddBox(scene, "near", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f), false).gameObject().layer = 8;
  AddBox(scene, "mid", Vec3(0.0f, 0.0f, 10.0f), Vec3(1.0f), false).gameObject().layer = 9;
  AddBox(scene, "far", Vec3(0.0f, 0.0f, 15.0f), Vec3(1.0f), false).gameObject().layer = 8;
  struct Case {
    float maxDistance;
    LayerMask mask;
    const char* want;  // nullptr = no hit
    float distance;
  };
  // The near box's front face is at 5 - 0.5 = 4.5, so a limit of 4.4 falls short while exactly 4.5
  // still hits. Masking out the near box lets the ray pass through it to mid. A layer combined
  // with its own complement leaves an empty mask, which hits nothing.
  const Case table[] = {
      {100.0f, LayerMask::Everything(), "near", 4.5f},
      {100.0f, LayerMask::FromLayer(9), "mid", 9.5f},
      {100.0f, LayerMask::FromLayers({9, 8}), "near", 4.5f},
      {4.4f, LayerMask::Everything(), nullptr, 0.0f},
      {4.5f, LayerMask::Everything(), "near", 4.5f},
      {12.0f, LayerMask::FromLayer(8) & ~LayerMask::FromLayer(8), nullptr, 0.0f},
      {kInfiniteDistance, LayerMask::FromLayer(3), nullptr, 0.0f},
  };
  for (const Case& c : table) {
    // The direction has length 2 on purpose: the limit and the reported distance must be in world
    // units, not multiples of this vector. Otherwise the near face would come back as 2.25.
    const auto hit = Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 2.0f), c.maxDistance, c.mask);
    ASSERT_EQ(hit.has_value(), c.want != nullptr) << c.maxDistance;
    // A miss was expected here and the assertion above has confirmed it, so there is no hit to
    // read.
    if (!hit) continue;
    EXPECT_EQ(hit->collider->name(), c.want);
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, Vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
  }
  std::vector<RaycastHit> all;
  // Cast backwards from z = 20, the ray meets the faces at 15.5, 10.5 and 5.5, at distances 4.5,
  // 9.5 and 14.5. The results come nearest first, which here is the reverse of creation order.
  ASSERT_EQ(Physics::RaycastAll(Vec3(0.0f, 0.0f, 20.0f), Vec3(0.0f, 0.0f, -1.0f), all), 3);
  EXPECT_EQ(all[0].collider->name(), "far");
  EXPECT_EQ(all[2].collider->name(), "near");
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-5f);
}

TEST(Raycast, HitUnderABodyReportsTheBodysObject) {
  Scene scene;
  GameObject& plug = scene.CreateGameObject("plug");
  plug.transform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  AddKinematicBody(plug);
  // This level has neither collider nor body, so the body has to be found two parents above the
  // tip.
  GameObject& grip = scene.CreateGameObject("grip", &plug.transform());
  SphereCollider& tip = AddSphere(scene, "tip", Vec3(0.0f, 0.0f, 5.0f), 0.5f, false, &grip.transform());
  AddSphere(scene, "loose", Vec3(3.0f, 0.0f, 5.0f), 0.5f, false);

  const auto hit = Physics::Raycast(Vec3(0.0f), Math::Forward, 100.0f);
  ASSERT_TRUE(hit);
  // The collider stays the exact shape that was struck, while the hit's transform is that of the
  // object carrying the body.
  EXPECT_EQ(hit->collider, Ref<Collider>(tip));
  EXPECT_EQ(hit->rigidbody.Get(), plug.GetComponent<Rigidbody>());
  EXPECT_EQ(hit->transform(), &plug.transform());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);

  const auto loose = Physics::Raycast(Vec3(3.0f, 0.0f, 0.0f), Math::Forward, 100.0f);
  ASSERT_TRUE(loose);
  // With no body on the object or above it, the hit falls back to the collider's own object.
  EXPECT_FALSE(loose->rigidbody);
  EXPECT_EQ(loose->gameObject()->name, "loose");
}

TEST(Raycast, TriggersAreHitUnlessTurnedOff) {
  Scene scene;
  AddBox(scene, "socket", Vec3(0.0f, 0.0f, 3.0f), Vec3(1.0f), true);
  AddBox(scene, "ground", Vec3(0.0f, 0.0f, 6.0f), Vec3(1.0f), false);
  struct Case {
    bool globalHitsTriggers;
    QueryTriggerInteraction query;
    const char* want;
  };
  // UseGlobal follows the global switch, while Ignore and Collide override it in either direction.
  // The trigger's face at 2.5 is in front of the solid's at 5.5, so the name that comes back tells
  // whether triggers counted.
  const Case table[] = {
      {true, QueryTriggerInteraction::UseGlobal, "socket"},
      {true, QueryTriggerInteraction::Ignore, "ground"},
      {false, QueryTriggerInteraction::UseGlobal, "ground"},
      {false, QueryTriggerInteraction::Collide, "socket"},
  };
  for (const Case& c : table) {
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    const auto hit = Physics::Raycast(Vec3(0.0f), Math::Forward, 100.0f, LayerMask::Everything(), c.query);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), c.want);
  }
}

TEST(Raycast, ShapesFollowRotationAndScale) {
  Scene scene;
  // Turned 45 degrees about Y, a unit box reaches 0.707 to the side instead of 0.5.
  BoxCollider& turned = AddBox(scene, "turned", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f), false);
  turned.transform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
  // A sphere of radius 0.5 under a parent scaled by 2 and itself stretched by 1.5 on Y: the
  // largest axis of its world scale is 3, so its radius is 1.5 in every direction.
  GameObject& holder = scene.CreateGameObject("holder");
  holder.transform().SetLocalScale(Vec3(2.0f));
  SphereCollider& ball = AddSphere(scene, "ball", Vec3(20.0f, 0.0f, 5.0f), 0.5f, false, &holder.transform());
  ball.transform().SetLocalScale(Vec3(1.0f, 1.5f, 1.0f));
  // A capsule along X, 4 long: its caps reach x = +-2 around its centre.
  GameObject& bar = scene.CreateGameObject("bar");
  bar.transform().SetPosition(Vec3(-20.0f, 0.0f, 5.0f));
  CapsuleCollider& capsule = bar.AddComponent<CapsuleCollider>();
  capsule.radius = 0.25f;
  // The height includes both caps: half of 4 less the radius 0.25 puts each cap centre 1.75 from
  // the middle.
  capsule.height = 4.0f;
  capsule.direction = 0;

  struct Case {
    float x;
    const char* want;
    float distance;
  };
  // Each shape gets a ray just inside its reach and one just outside. For the ball, 1.4 from the
  // centre gives sqrt(2.25 - 1.96) = 0.539, so the hit is at about 4.461, and 1.6 misses the
  // radius of 1.5. For the bar, 1.9 is 0.15 past the cap centre, giving 5 - 0.2 = 4.8.
  const Case table[] = {
      {0.6f, "turned", 5.0f - (0.70710678f - 0.6f)},  // the ray meets the turned edge near its corner
      {0.72f, nullptr, 0.0f},
      {20.0f + 1.4f, "ball", 5.0f - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f)},
      {20.0f + 1.6f, nullptr, 0.0f},
      {-20.0f + 1.9f, "bar", 5.0f - std::sqrt(0.25f * 0.25f - 0.15f * 0.15f)},  // the cap centre is at 1.75
      {-20.0f + 2.3f, nullptr, 0.0f},
  };
  for (const Case& c : table) {
    // The rays run parallel to Z and the shapes stand 20 apart on X, so each ray can meet at most
    // one of them.
    const auto hit = Physics::Raycast(Vec3(c.x, 0.0f, 0.0f), Math::Forward, 100.0f);
    ASSERT_EQ(hit.has_value(), c.want != nullptr) << c.x;
    if (!hit) continue;
    EXPECT_EQ(hit->collider->name(), c.want) << c.x;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.x;
  }
  // A ray that starts inside a collider does not hit it.
  EXPECT_FALSE(Physics::Raycast(Vec3(20.0f, 0.0f, 5.0f), Math::Forward, 100.0f));
}

TEST(Overlap, SphereAndBoxFindCollidersInCreationOrder) {
  Scene scene;
  // Along X, a covers -0.5 to 0.5, b 0.7 to 1.7 and c 2.5 to 3.5.
  AddSphere(scene, "a", Vec3(0.0f), 0.5f, false);
  AddBox(scene, "b", Vec3(1.2f, 0.0f, 0.0f), Vec3(1.0f), true).gameObject().layer = 8;
  AddSphere(scene, "c", Vec3(3.0f, 0.0f, 0.0f), 0.5f, false);
  std::vector<Ref<Collider>> found;
  // Joins the names in result order, so one string checks both which colliders were found and
  // their order. It reads the list afresh at each call.
  const auto names = [&] {
    std::string s;
    for (const auto& c : found) s += c->name();
    return s;
  };
  // The probe spans 0.4 to 0.8 and so bridges the gap between a and b.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0.6f, 0.0f, 0.0f), 0.2f, found), 2);
  EXPECT_EQ(names(), "ab");
  // The same list is passed again without clearing, and the query replaces its contents: only a is
  // left once b's layer is masked out.
  Physics::OverlapSphere(Vec3(0.6f, 0.0f, 0.0f), 0.2f, found, ~LayerMask::FromLayer(8));
  EXPECT_EQ(names(), "a");
  // This time b drops out for being a trigger, although its layer is allowed.
  Physics::OverlapSphere(Vec3(0.6f, 0.0f, 0.0f), 0.2f, found, LayerMask::Everything(),
                         QueryTriggerInteraction::Ignore);
  EXPECT_EQ(names(), "a");
  // A thin box from x = 0.4 to 2.6 reaches all three; turned to lie along Z, only b.
  Physics::OverlapBox(Vec3(1.5f, 0.0f, 0.0f), Vec3(1.1f, 0.05f, 0.05f), Quat(1.0f, 0.0f, 0.0f, 0.0f), found);
  EXPECT_EQ(names(), "abc");
  // The second argument holds half extents, so after a quarter turn about Y the box covers only
  // 1.45 to 1.55 on X. That lies within b and clear of a and c.
  Physics::OverlapBox(Vec3(1.5f, 0.0f, 0.0f), Vec3(1.1f, 0.05f, 0.05f), Math::Euler(0.0f, 90.0f, 0.0f),
                      found);
  EXPECT_EQ(names(), "b");
}

}  // namespace
