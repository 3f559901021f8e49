#pragma once
// A sphere collider. Its object's scale scales the radius by the largest of the three axes, so
// the sphere stays round under any scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  /// In the object's local units.
  float radius = 0.5f;


  template <class V>
  void Reflect(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("radius", radius);
  }
 protected:
  PhysicsShape ComputeWorldShape() const override;
  void ShapeSettings(float (&out)[kShapeSettings]) const override;
};

}  // namespace engine
