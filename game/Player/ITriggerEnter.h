#pragma once
// What the runner does when it enters a trigger of one layer.

#include "engine/physics/Collider.h"

class PlayerCollisionHandler;

class ITriggerEnter {
 public:
  virtual ~ITriggerEnter() = default;
  /// Called after the physics step of the frame the contact began; `hit` is the trigger touched.
  virtual void TriggerEnter(engine::Collider& hit, PlayerCollisionHandler& playerCollisionHandler) = 0;
};
