#include "engine/render/gl/MeshData.h"

#include <utility>

namespace engine {

void MeshData::Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  // Clockwise seen from outside in a left-handed world is the ordering whose cross product
  // (b - a) x (c - a) points outwards; swap two corners when it does not. Degenerate triangles
  // (a pole of a sphere) keep their order and draw nothing.
  const Vec3& pa = vertices[a].position;
  const Vec3 n = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

}  // namespace engine
