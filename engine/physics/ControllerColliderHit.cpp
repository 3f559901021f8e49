/*
 * Looks up the body, object and transform of the touched collider afresh on each call, so a
 * collider destroyed after the hit was recorded yields nullptr, not a dangling pointer.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

Rigidbody* ControllerColliderHit::rigidbody() const {
  Collider* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const {
  Collider* c = collider.Get();
  return c ? &c->gameObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

}  // namespace engine
