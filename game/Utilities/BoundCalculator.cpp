#include "game/Utilities/BoundCalculator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace {

// The box grown so far; the first renderer's box is the start, not the empty box, so a box far
// from the origin does not stretch back to it.
struct Accumulator {
  engine::Bounds box;
  bool any = false;

  void Add(const engine::Renderer& renderer) {
    const engine::Bounds b = renderer.bounds();
    if (any) {
      box.Encapsulate(b);
    } else {
      box = b;
      any = true;
    }
  }

  // The active renderers of an object and its descendants: a hidden part takes no room.
  void AddTree(const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
      if (const auto* renderer = dynamic_cast<const engine::Renderer*>(component.get()))
        if (renderer->IsActiveAndEnabled()) Add(*renderer);
    for (const engine::Transform* child : object.transform().children()) AddTree(child->gameObject());
  }

  void AddChildren(const engine::GameObject& object) {
    for (const engine::Transform* child : object.transform().children()) AddTree(child->gameObject());
  }
};

}  // namespace

engine::Bounds BoundCalculator::GetBounds(const engine::GameObject& parentTransform) {
  Accumulator acc;
  // The object's own renderer counts whenever it has one, shown or not.
  if (const auto* own = parentTransform.GetComponent<engine::Renderer>()) acc.Add(*own);
  acc.AddChildren(parentTransform);
  return acc.box;
}

engine::Bounds BoundCalculator::GetBounds(std::span<const engine::Ref<engine::GameObject>> parentTransform) {
  Accumulator acc;
  for (const engine::Ref<engine::GameObject>& object : parentTransform)
    if (const engine::GameObject* go = object.Get()) acc.AddChildren(*go);
  return acc.box;
}

engine::Vec3 BoundCalculator::SetUnitScale(const engine::GameObject& gameObject, float x, float y, float z) {
  const engine::Vec3 size = GetBounds(gameObject).size();
  const engine::Vec3 s = gameObject.transform().localScale();
  // A flat or empty box has no width or depth to divide by: that axis keeps its scale, and the
  // height follows the axes that could be measured.
  const bool hasWidth = size.x != 0.0f;
  const bool hasDepth = size.z != 0.0f;
  if (!hasWidth || !hasDepth)
    engine::Log::Warning("BoundCalculator.SetUnitScale: " + gameObject.name + " has no " +
                         (!hasWidth && !hasDepth ? "width or depth" : (!hasWidth ? "width" : "depth")) +
                         "; that scale is kept");
  const float fx = hasWidth ? x / size.x : 1.0f;
  const float fz = hasDepth ? z / size.z : 1.0f;
  float fy = y;
  if (y == -1.0f) {
    if (hasWidth && hasDepth) {
      fy = std::min(fx, fz);
    } else if (hasWidth) {
      fy = fx;
    } else if (hasDepth) {
      fy = fz;
    } else {
      fy = 1.0f;
    }
  }
  return engine::Vec3(s.x * fx, s.y * fy, s.z * fz);
}
