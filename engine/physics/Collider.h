#pragma once
// The base of every collider: a simple shape on a GameObject, sized by the object's world
// transform. It takes part in trigger contacts and queries of its scene's PhysicsWorld while it
// is enabled and its object is active.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
  /// The shape in world space, from the object's current transform.
  virtual PhysicsShape WorldShape() const = 0;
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

 private:
  friend class PhysicsWorld;
  uint64_t _creationIndex = 0;
  uint32_t _registration = 0;  // counts registrations, so a contact knows which one it belongs to
  bool _registered = false;
};

}  // namespace engine
