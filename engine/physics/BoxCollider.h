#pragma once
// A box collider: `size` in local units around `center`, turned and scaled with its object (an
// oriented box in the world).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  /// Edge lengths in the object's local units.
  Vec3 size{1.0f};


  template <class V>
  void Reflect(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("size", size);
  }
 protected:
  PhysicsShape ComputeWorldShape() const override;
  void ShapeSettings(float (&out)[kShapeSettings]) const override;
};

}  // namespace engine
