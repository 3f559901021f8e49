/*
 * Resolves a UI graphic's rectangle, canvas, drawn colour and pointer hit from the components on
 * its object and above it, looked up afresh on every call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent()) {
    Canvas* c = t->gameObject().GetComponent<Canvas>();
    // A disabled Canvas does not end the walk; the next enabled one above is used.
    if (c && c->enabled()) return c;
  }
  return nullptr;
}

Rgba Graphic::EffectiveColor() const {
  const float groupAlpha = CanvasGroup::EffectiveState(transform()).alpha;
  return Rgba(color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * groupAlpha);
}

bool Graphic::IsRaycastLocationValid(const Vec2& screenPixels, const CanvasCamera* camera) const {
  const RectTransform* rt = rectTransform();
  // Purely geometric: raycastTarget and CanvasGroup blocking are not consulted here.
  return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPixels, camera);
}

}  // namespace engine
