#pragma once
// What the runner does when its character collider runs into a solid collider of one layer.

#include "engine/physics/ControllerColliderHit.h"

class PlayerCollisionHandler;

class IColliderHit {
 public:
  virtual ~IColliderHit() = default;
  /// Called during the runner's move, once per collider touched; `hit` is valid during the call only.
  virtual void Hit(const engine::ControllerColliderHit& hit,
                   PlayerCollisionHandler& playerCollisionHandler) = 0;
};
