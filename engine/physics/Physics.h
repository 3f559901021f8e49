#pragma once
// The physics of the active scene, as game code calls it: Physics::Raycast(...), Physics::gravity().
// Each call goes to Scene::Active()->System<PhysicsWorld>(); with no active scene, queries find
// nothing and settings read as their defaults.
//
//   if (auto hit = Physics::Raycast(ray.origin, ray.direction, 100.0f, interactLayer)) {
//     Transform* moved = hit->transform();  // the body's object when the collider has one
//   }

#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
 public:
  /// See PhysicsWorld::Raycast. Triggers are hit unless queryTriggers or the setting say otherwise.
  static std::optional<RaycastHit> Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
      LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  /// See PhysicsWorld::RaycastAll.
  static int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                        float maxDistance = kInfiniteDistance,
                        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  /// See PhysicsWorld::OverlapSphere.
  static int OverlapSphere(const Vec3& center, float radius, std::vector<Ref<Collider>>& results,
                           LayerMask layerMask = LayerMask::Everything(),
                           QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  /// See PhysicsWorld::OverlapBox.
  static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                        std::vector<Ref<Collider>>& results, LayerMask layerMask = LayerMask::Everything(),
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

  /// World units per second squared; (0, -9.81, 0) unless set.
  static Vec3 gravity();
  static void SetGravity(const Vec3& gravity);
  /// Whether queries report triggers by default (true unless set).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// The layer collision matrix of the active scene.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

 private:
  static PhysicsWorld* World();
};

}  // namespace engine
