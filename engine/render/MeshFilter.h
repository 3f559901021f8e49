#pragma once
// The geometry a MeshRenderer on the same object draws: a built-in shape with its sizes, or a
// mesh asset. Plain data; the GL renderer tessellates the shapes.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Built-in shapes. Each fills the box of `size` around `center`; round shapes stand on the
/// local Y axis (Cylinder, Capsule and Cone are size.y tall with a size.x by size.z base, the
/// Cone's tip up). A Plane lies flat in the local XZ plane, facing +Y.
enum class MeshShape { Box, Cylinder, Sphere, Plane, RoundedBox, Capsule, Cone };

class MeshFilter : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 center{0.0f};          // local units
  Vec3 size{1.0f};            // full size of the shape's box, local units (a Plane's y is ignored)
  float cornerRadius = 0.1f;  // RoundedBox only, local units
  int segments = 16;          // sides around the axis of round shapes
  /// When set, this mesh is drawn instead of the shape (shared asset).
  std::shared_ptr<Mesh> mesh;

  /// The local box of what is drawn: the mesh's bounds, or the shape's box.
  Bounds localBounds() const;

  template <class V>
  void Reflect(V& v) {
    v("shape", shape);
    v("center", center);
    v("size", size);
    v("cornerRadius", cornerRadius);
    v("segments", segments);
    v("mesh", mesh);
  }
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::MeshShape, {engine::MeshShape::Box, "Box"},
                     {engine::MeshShape::Cylinder, "Cylinder"}, {engine::MeshShape::Sphere, "Sphere"},
                     {engine::MeshShape::Plane, "Plane"}, {engine::MeshShape::RoundedBox, "RoundedBox"},
                     {engine::MeshShape::Capsule, "Capsule"}, {engine::MeshShape::Cone, "Cone"});
