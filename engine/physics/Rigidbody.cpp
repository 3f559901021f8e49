/*
 * Keeps the world's list of bodies matched to the enabled ones.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
void Rigidbody::OnEnable() {
  scene().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  // FindSystem, unlike System, does not create a world here.
  if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace engine
