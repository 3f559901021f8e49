/*
 * Prefers the mesh's stored bounds; otherwise builds the shape's box, making negative sizes
 * positive.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"

namespace engine {
Bounds MeshFilter::localBounds() const {
  if (mesh) return mesh->bounds;
  Vec3 s = glm::abs(size);
  if (shape == MeshShape::Plane) s.y = 0.0f;
  return Bounds(center, s);
}

}  // namespace engine
