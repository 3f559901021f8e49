/*
 * Fits a mesh's box to its vertices, starting from the first one so the origin is not included by
 * accident.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  Vec3 lo = vertices.front();
  Vec3 hi = vertices.front();
  for (const Vec3& p : vertices) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds.SetMinMax(lo, hi);
}

}  // namespace engine
