/*
 * Gives the base collider the sphere's one setting and its world shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
void SphereCollider::ShapeSettings(float (&out)[kShapeSettings]) const {
  out[0] = radius;
}

PhysicsShape SphereCollider::ComputeWorldShape() const {
  const WorldFrame f = ReadWorldFrame();
  const float largest = std::max({f.scale.x, f.scale.y, f.scale.z});
  // Radius -0.5 under scale (1, 3, 2) gives 0.5 * 3 = 1.5.
  return PhysicsShape::Sphere(f.worldCenter, std::fabs(radius) * largest);
}

}  // namespace engine
