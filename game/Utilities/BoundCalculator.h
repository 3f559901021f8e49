#pragma once
// Measures objects by the world boxes of the renderers under them, and works out the local scale
// that gives an object a chosen footprint. Stateless; used by tools and authoring code.

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

class BoundCalculator {
 public:
  BoundCalculator() = delete;

  /// World box around the object's own renderer (enabled or not) and every active renderer on
  /// its children and their descendants; the empty box (centre and extents 0) when there is none.
  static engine::Bounds GetBounds(const engine::GameObject& parentTransform);
  /// World box around the active renderers on the children (and their descendants) of each
  /// object in turn. Unlike the single form, the objects' own renderers are left out.
  static engine::Bounds GetBounds(std::span<const engine::Ref<engine::GameObject>> parentTransform);
  /// The local scale (not applied) that makes the object `x` wide and `z` deep in world units.
  /// `y` is a factor on the height; -1 takes the smaller of the width and depth factors. An axis
  /// whose box has no size keeps its current scale (logged).
  static engine::Vec3 SetUnitScale(const engine::GameObject& gameObject, float x, float y, float z);
};
