#pragma once
// A collider that a CharacterController ran into during Move, as handed to
// Component::OnControllerColliderHit on the controller's object.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ControllerColliderHit {
  /// The controller that moved.
  Ref<CharacterController> controller;
  /// The solid collider it touched.
  Ref<Collider> collider;
  /// World point of the contact, on the surface of `collider`.
  Vec3 point{0.0f};
  /// Unit surface normal at the contact, pointing out of `collider` towards the controller.
  Vec3 normal{0.0f};
  /// Unit direction of the whole motion given to Move (zero for a zero motion).
  Vec3 moveDirection{0.0f};
  /// World units the controller had travelled in this Move when it touched the collider.
  float moveLength = 0.0f;

  /// The body of `collider`, if it has one.
  Rigidbody* rigidbody() const;
  /// The object of `collider`; nullptr once destroyed.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
