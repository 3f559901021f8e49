#pragma once
// Geometry on its way to the GPU: the vertex layout every lit shader reads, and a triangle list.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One vertex of a lit mesh (36 bytes): local position, normal, texture coordinates and an
/// 8-bit colour that multiplies the material colour.
struct GlVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  uint8_t color[4] = {255, 255, 255, 255};
};

/// Triangles, three indices each; front faces wind clockwise seen from outside (left-handed
/// world), so that GL culls with glFrontFace(GL_CW).
struct MeshData {
  std::vector<GlVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  /// Appends a vertex and returns its index.
  uint32_t Add(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    GlVertex v;
    v.position = position;
    v.normal = normal;
    v.uv = uv;
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  /// Appends a triangle, turned so that its front faces along `outward`.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);
  /// Appends the quad a-b-c-d (in order round its edge) as two triangles facing `outward`.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
};

}  // namespace engine
