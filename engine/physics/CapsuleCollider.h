#pragma once
// A capsule collider: a cylinder with half-sphere caps along one local axis. The scale along that
// axis stretches the height; the larger of the other two scales the radius.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  /// In the object's local units.
  float radius = 0.5f;
  /// Tip to tip, caps included, in local units; a height below 2 * radius gives a sphere.
  float height = 2.0f;
  /// The local axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
  int direction = 1;


  template <class V>
  void Reflect(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }
 protected:
  PhysicsShape ComputeWorldShape() const override;
  void ShapeSettings(float (&out)[kShapeSettings]) const override;
};

}  // namespace engine
