#pragma once
// The base of everything drawn with a material: MeshRenderer now, others later.
//
// Material instancing works as players of this kind of engine expect: sharedMaterial() is the
// asset, seen by every renderer that uses it. The first call to material() replaces it by a copy
// private to this renderer and returns that copy; from then on sharedMaterial() IS that copy and
// material() keeps returning it, until another material is assigned.
//
// A renderer's own copy that nothing else holds any more when the renderer goes is kept (up to
// a fixed number of them) and copied over by the next first material() call, so that objects
// made again and again (a car for every arrival) take no memory for their material copies once
// the first ones have gone.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  /// The material this renderer draws with (shared; may be null: the GL renderer then uses its
  /// default material).
  const std::shared_ptr<Material>& sharedMaterial() const { return _sharedMaterial; }
  /// Draws with `material` from now on, shared with whoever else holds it.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material: made on the first call as a copy of the shared material (or
  /// a new default one when there is none) and put in its place; the same copy afterwards.
  std::shared_ptr<Material> material();
  /// Draws with `material` and takes it as this renderer's own: material() returns it as is.
  void SetMaterial(std::shared_ptr<Material> material);

  ~Renderer() override;

  /// The drawn geometry's box in local units (empty for a renderer with nothing to draw).
  virtual Bounds localBounds() const { return Bounds(); }
  /// The world-space axis-aligned box around localBounds() through the object's transform.
  Bounds bounds() const;

  template <class V>
  void Reflect(V& v) {
    v("sharedMaterial", _sharedMaterial);
  }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<Material> _sharedMaterial;
  // The copy material() made, to tell it apart from an asset assigned later. Weak, so that a
  // replaced copy is freed and its address can never be mistaken for a new material's.
  std::weak_ptr<Material> _ownMaterial;
};

}  // namespace engine
