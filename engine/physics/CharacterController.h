#pragma once
// A character collider: an upright capsule that game code moves with Move(motion). It stops at
// solid (non-trigger) colliders and slides along them, climbs steps up to `stepOffset`, walks up
// slopes up to `slopeLimit`, and reports what it ran into through OnControllerColliderHit on the
// components of its object. For trigger contacts it acts as its own kinematic body.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class CharacterController final : public Collider {
 public:
  /// Where the last Move touched something (bits).
  enum CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

  /// In the object's local units; the larger of the X and Z scales scales it.
  float radius = 0.5f;
  /// Tip to tip, caps included, in local units; the Y scale scales it.
  float height = 2.0f;
  /// Surfaces within this many world units below the feet still count as ground when the
  /// controller is not moving up, so a character standing still stays grounded.
  float skinWidth = 0.08f;
  /// Steepest ground in degrees the controller walks on; steeper surfaces act as walls.
  float slopeLimit = 45.0f;
  /// Highest step in world units that a grounded controller climbs while walking.
  float stepOffset = 0.3f;

  /// Moves by `motion` world units this frame (gravity is the caller's to add), colliding with
  /// solid colliders on layers that touch this object's layer. OnControllerColliderHit runs on
  /// this object's components for each collider touched, once per collider per Move, before
  /// Move returns. Returns where it touched.
  CollisionFlags Move(const Vec3& motion);

  /// True when the last Move ended standing on ground.
  bool isGrounded() const { return _grounded; }
  /// World units per second of the last Move (its actual displacement over the frame time).
  Vec3 velocity() const { return _velocity; }
  CollisionFlags collisionFlags() const { return _flags; }


  template <class V>
  void Reflect(V& v) {
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("skinWidth", skinWidth);
    v("slopeLimit", slopeLimit);
    v("stepOffset", stepOffset);
  }

 protected:
  PhysicsShape ComputeWorldShape() const override;
  void ShapeSettings(float (&out)[kShapeSettings]) const override;
  bool ActsAsBody() const override { return true; }
  bool CanBeTrigger() const override { return false; }

 private:
  enum class Pass { Up, Side, Down };
  void Slide(Vec3& position, const Vec3& delta, Pass pass);

  bool _grounded = false;
  Vec3 _velocity{0.0f};
  CollisionFlags _flags = None;
  // State of the Move in progress.
  Vec3 _moveDirection{0.0f};
  float _travelled = 0.0f;
  Vec3 _offsetA{0.0f};  // capsule segment ends relative to the transform position
  Vec3 _offsetB{0.0f};
  float _worldRadius = 0.0f;
  uint8_t _moveFlags = None;
  int _moveDepth = 0;
  size_t _firstHit = 0;                      // the first hit of the Move in progress
  std::vector<ControllerColliderHit> _hits;  // of the Moves in progress (a hit hook may Move again)
  std::vector<PhysicsWorld::Solid> _solids;
};

}  // namespace engine
