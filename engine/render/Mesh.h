#pragma once
// A mesh asset: triangles in local space, shared between the MeshFilters that show it
// (std::shared_ptr<Mesh>). Most objects of the game use a built-in MeshShape instead.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;  // local units
  std::vector<Vec3> normals;   // one per vertex, or empty for flat shading from the faces
  std::vector<Vec2> uv;        // one per vertex, or empty
  std::vector<Rgba> colors;    // one per vertex, or empty (white)
  /// Three vertex indices per triangle; front faces wind clockwise seen from outside, as in
  /// this left-handed world.
  std::vector<int> triangles;
  /// The local box around the vertices; RecalculateBounds refreshes it after an edit.
  Bounds bounds;

  /// Sets `bounds` to the box around `vertices` (an empty box at the origin without any).
  void RecalculateBounds();

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("vertices", vertices);
    v("normals", normals);
    v("uv", uv);
    v("colors", colors);
    v("triangles", triangles);
    v("bounds", bounds);
  }
};

}  // namespace engine
