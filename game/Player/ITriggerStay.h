#pragma once
// What the runner does every frame it stays inside a trigger of one layer.

#include "engine/physics/Collider.h"

class PlayerCollisionHandler;

class ITriggerStay {
 public:
  virtual ~ITriggerStay() = default;
  /// Called after the physics step of each frame the contact persists; `hit` is the trigger.
  virtual void TriggerStay(engine::Collider& hit, PlayerCollisionHandler& playerCollisionHandler) = 0;
};
