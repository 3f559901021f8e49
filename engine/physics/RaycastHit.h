#pragma once
// What a ray cast found.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
  /// World point where the ray enters the collider.
  Vec3 point{0.0f};
  /// Unit surface normal there, pointing out of the collider.
  Vec3 normal{0.0f};
  /// World units from the ray's origin to `point`.
  float distance = 0.0f;
  /// The collider hit (empty once it is destroyed).
  Ref<Collider> collider;
  /// The body the collider belongs to (on its object or an ancestor), or empty.
  Ref<Rigidbody> rigidbody;

  /// The object to move for this hit: the body's object when the collider belongs to one,
  /// otherwise the collider's own. nullptr once destroyed.
  Transform* transform() const;
  GameObject* gameObject() const;
};

}  // namespace engine
