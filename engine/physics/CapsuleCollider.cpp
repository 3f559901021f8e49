/*
 * Builds the world capsule from its two cap centres and radius, clamping an out-of-range direction
 * to a valid axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
void CapsuleCollider::ShapeSettings(float (&out)[kShapeSettings]) const {
  out[0] = radius;
  out[1] = height;
  out[2] = static_cast<float>(direction);
}

PhysicsShape CapsuleCollider::ComputeWorldShape() const {
  const WorldFrame f = ReadWorldFrame();
  const int along = std::clamp(direction, 0, 2);
  const float across = std::max(f.scale[(along + 1) % 3], f.scale[(along + 2) % 3]);
  const float r = std::fabs(radius) * across;
  // Never below r, so the offset cannot turn negative: radius 0.5 and height 0.6 at scale 1 give
  // 0.5.
  const float halfHeight = std::max(std::fabs(height) * 0.5f * f.scale[along], r);
  const Vec3 offset = f.axes[along] * (halfHeight - r);
  return PhysicsShape::Capsule(f.worldCenter - offset, f.worldCenter + offset, r);
}

}  // namespace engine
