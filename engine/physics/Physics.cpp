/*
 * Forwards each static call to the PhysicsWorld of the scene that is active at that moment.
 * World() does the lookup every time and nothing is cached, so after a scene switch the next call
 * already reaches the new scene. Settings live in the world, not here: a setter changes the active
 * scene's world only, and without an active scene the value is dropped.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"

namespace engine {

PhysicsWorld* Physics::World() {
  Scene* scene = Scene::Active();
  return scene ? &scene->System<PhysicsWorld>() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask layerMask, QueryTriggerInteraction queryTriggers) {
  PhysicsWorld* world = World();
  return world ? world->Raycast(origin, direction, maxDistance, layerMask, queryTriggers) : std::nullopt;
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, LayerMask layerMask, QueryTriggerInteraction queryTriggers) {
  // Cleared before the scene check, so that without a scene the caller gets an empty list to go
  // with the 0, not the hits of an earlier call.
  results.clear();
  PhysicsWorld* world = World();
  return world ? world->RaycastAll(origin, direction, results, maxDistance, layerMask, queryTriggers) : 0;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Ref<Collider>>& results,
                           LayerMask layerMask, QueryTriggerInteraction queryTriggers) {
  results.clear();
  PhysicsWorld* world = World();
  return world ? world->OverlapSphere(center, radius, results, layerMask, queryTriggers) : 0;
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                        std::vector<Ref<Collider>>& results, LayerMask layerMask,
                        QueryTriggerInteraction queryTriggers) {
  results.clear();
  PhysicsWorld* world = World();
  return world ? world->OverlapBox(center, halfExtents, orientation, results, layerMask, queryTriggers) : 0;
}

Vec3 Physics::gravity() {
  PhysicsWorld* world = World();
  // This fallback is written out here, apart from the world's own setting, so a change of the
  // default gravity has to be made here as well.
  return world ? world->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* world = World();
  return world ? world->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* world = World()) world->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsWorld* world = World()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* world = World();
  // Without a scene no pair of layers counts as ignored.
  return world ? world->GetIgnoreLayerCollision(layerA, layerB) : false;
}

}  // namespace engine
