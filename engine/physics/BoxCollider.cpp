/*
 * Describes the box in world space by half its scaled edge lengths: size 2 at scale 3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"

namespace engine {
void BoxCollider::ShapeSettings(float (&out)[kShapeSettings]) const {
  out[0] = size.x;
  out[1] = size.y;
  out[2] = size.z;
}

PhysicsShape BoxCollider::ComputeWorldShape() const {
  const WorldFrame f = ReadWorldFrame();
  return PhysicsShape::Box(f.worldCenter, f.axes, glm::abs(size) * f.scale * 0.5f);
}

}  // namespace engine
