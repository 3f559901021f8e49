#pragma once
// The base of every collider: a simple shape on a GameObject, sized by the object's world
// transform. It takes part in trigger contacts and queries of its scene's PhysicsWorld while it
// is enabled and its object is active.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  /// A trigger reports contacts (OnTriggerEnter/Stay/Exit) and never blocks a character.
  bool isTrigger = false;
  /// Centre of the shape in the object's local space.
  Vec3 center{0.0f};

  /// The Rigidbody on this object or its nearest ancestor that has one, or nullptr. Contacts and
  /// hits of this collider are reported to that body's object too. Read it for this frame only.
  Rigidbody* attachedRigidbody() const;
  /// The shape in world space, from the object's current transform. Kept from one call to the
  /// next while the transform and the shape's settings stay as they were; the reference is good
  /// until the next call on this collider.
  const PhysicsShape& WorldShape() const;
  /// World bounds of the shape now.
  Aabb bounds() const { return WorldShape().bounds(); }
  /// The point of the shape nearest to `point` (the point itself when it is inside).
  Vec3 ClosestPoint(const Vec3& point) const { return WorldShape().ClosestPoint(point); }
  /// True when this collider reports contacts instead of blocking (character controllers never do).
  bool IsEffectiveTrigger() const { return isTrigger && CanBeTrigger(); }
  /// Creation order of colliders in this process: contacts are reported in this order.
  uint64_t creationIndex() const { return _creationIndex; }

 protected:
  Collider();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// True for colliders that carry their own motion like a kinematic body (character controllers):
  /// they have trigger contacts without a Rigidbody.
  virtual bool ActsAsBody() const { return false; }
  /// False for shapes that are never triggers whatever `isTrigger` says.
  virtual bool CanBeTrigger() const { return true; }
  /// The columns of the object's local-to-world matrix, and their lengths (the lossy scale).
  struct WorldFrame {
    Vec3 worldCenter{0.0f};                                 // `center` in world space
    Vec3 axes[3] = {Math::Right, Math::Up, Math::Forward};  // unit
    Vec3 scale{1.0f};                                       // absolute, per local axis
  };
  WorldFrame ReadWorldFrame() const;
  /// Most settings a shape is made from, besides `center`.
  static constexpr int kShapeSettings = 4;
  /// Works the shape in world space out (WorldShape keeps the answer).
  virtual PhysicsShape ComputeWorldShape() const = 0;
  /// The settings the shape is made from besides `center` (size, radius, height...), into `out`
  /// (the rest left 0): WorldShape works the shape out again when one of them changed.
  virtual void ShapeSettings(float (&out)[kShapeSettings]) const = 0;

 private:
  friend class PhysicsWorld;
  uint64_t _creationIndex = 0;
  uint32_t _registration = 0;  // counts registrations, so a contact knows which one it belongs to
  bool _registered = false;
  // The world's pass whose contacts (kept till the next pass) last included this collider: when
  // it is not the latest, removing the collider need not look through the contacts.
  uint64_t _contactPass = 0;

  // The last shape worked out, and what it was worked out from.
  mutable bool _shapeKnown = false;
  mutable uint32_t _shapeWorldVersion = 0;
  mutable Vec3 _shapeCenter{0.0f};
  mutable float _shapeSettings[kShapeSettings] = {};
  mutable PhysicsShape _shape;
  // The attached body, as of scene structure version `_bodyLookedUpAt` (0: never).
  mutable uint64_t _bodyLookedUpAt = 0;
  mutable Ref<Rigidbody> _body;
};

}  // namespace engine
