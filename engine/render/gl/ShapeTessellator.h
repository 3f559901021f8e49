#pragma once
// Triangles for the built-in shapes, mesh assets and rope tubes, on the CPU. The GL mesh cache
// uploads what these build; the tests read them directly.

#include "engine/core/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/gl/MeshData.h"

namespace engine {

class Mesh;

class ShapeTessellator {
 public:
  /// The shape of `filter` (its shape, center, size, cornerRadius and segments) in local units.
  /// `out` is cleared first.
  static void Build(MeshShape shape, const Vec3& center, const Vec3& size, float cornerRadius, int segments,
                    MeshData& out);
  /// A mesh asset; faces get flat normals when the mesh has none. `out` is cleared first.
  static void Build(const Mesh& mesh, MeshData& out);
  /// A smooth tube of `radius` along `points` (world units), `sides` around, each span split in
  /// `subdivisions` (Catmull-Rom), with flat end caps. u runs around (0..1), v along the length in
  /// world units. Appends to `out`; never shrinks its buffers.
  static void BuildTube(const Vec3* points, int count, float radius, int sides, int subdivisions,
                        MeshData& out);
};

}  // namespace engine
