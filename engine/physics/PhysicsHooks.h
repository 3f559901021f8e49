#pragma once
// Calls the contact hooks of Component for the physics world and the character controller.
//
// The hooks are protected members of Component; this class is its friend for these calls only.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class PhysicsHooks final {
 public:
  enum class Trigger { Enter, Stay, Exit };

  /// Calls the trigger hook on every enabled component of `target` (active, not being
  /// destroyed), with `other`. Stops as soon as either object is gone (a hook may destroy one at
  /// once); components added during the call are not called.
  static void SendTrigger(Ref<GameObject> target, Ref<Collider> other, Trigger kind);
  /// Calls OnControllerColliderHit on every enabled component of `target`, the same way.
  static void SendControllerHit(Ref<GameObject> target, const ControllerColliderHit& hit);
};

}  // namespace engine
