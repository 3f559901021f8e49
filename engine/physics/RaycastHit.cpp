/*
 * Resolves a hit to an object through its handles at each call, trying the body first; both
 * accessors give null once neither handle resolves.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  if (Rigidbody* body = rigidbody.Get()) return &body->gameObject();
  if (Collider* c = collider.Get()) return &c->gameObject();
  return nullptr;
}

}  // namespace engine
