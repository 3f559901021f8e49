#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
PhysicsShape SphereCollider::WorldShape() const {
  const WorldFrame f = ReadWorldFrame();
  const float largest = std::max({f.scale.x, f.scale.y, f.scale.z});
  return PhysicsShape::Sphere(f.worldCenter, std::fabs(radius) * largest);
}

}  // namespace engine
