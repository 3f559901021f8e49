#pragma once
// Draws the MeshFilter on the same object with its material.

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  /// The box of the MeshFilter on this object; empty without one.
  Bounds localBounds() const override;
  /// The MeshFilter on this object, or nullptr.
  MeshFilter* meshFilter() const;

  template <class V>
  void Reflect(V& v) {
    Renderer::Reflect(v);
  }
};

}  // namespace engine
