#pragma once
// What the runner does when it leaves a trigger of one layer.

#include "engine/physics/Collider.h"

class PlayerCollisionHandler;

namespace Player::Collision_Handler {

class ITriggerExit {
 public:
  virtual ~ITriggerExit() = default;
  /// Called after the physics step of the frame the contact ended; `hit` is the trigger left.
  virtual void TriggerExit(engine::Collider& hit, PlayerCollisionHandler& playerCollisionHandler) = 0;
};

}  // namespace Player::Collision_Handler
