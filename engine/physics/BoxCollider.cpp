#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"

namespace engine {
PhysicsShape BoxCollider::WorldShape() const {
  const WorldFrame f = ReadWorldFrame();
  return PhysicsShape::Box(f.worldCenter, f.axes, glm::abs(size) * f.scale * 0.5f);
}

}  // namespace engine
