#pragma once
// A body for the colliders on its object and below it. Contacts need a body on at least one side.
//
// Kinematic bodies (the game's plugs and cars) move only when their transform is moved, by game
// code or tweens. A dynamic body (isKinematic false) falls under the world's gravity, keeps its
// velocity, and is pushed out of solid colliders it sinks into, losing the velocity into them. It
// does not turn, bounce or feel friction: enough for props that drop onto the ground.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody final : public Component {
 public:
  /// When true, only the transform moves the body; velocity and gravity are ignored.
  bool isKinematic = false;
  /// Dynamic bodies only: gravity adds to the velocity each physics pass.
  bool useGravity = true;
  /// World units per second; dynamic bodies only.
  Vec3 velocity{0.0f};

  template <class V>
  void Reflect(V& v) {
    v("isKinematic", isKinematic);
    v("useGravity", useGravity);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  static constexpr uint32_t kNotListed = 0xFFFFFFFFu;
  uint32_t _worldSlot = kNotListed;  // its place in the world's list of bodies while enabled
};

}  // namespace engine
