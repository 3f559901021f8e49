/*
 * Turns the screen's usable area, in pixels, into anchors expressed as fractions of the parent
 * rectangle. Enabling the component and each LateUpdate run the same Apply pass, which starts from
 * the stored authored anchors. A pass that lacks a parent rectangle or cannot convert the corners
 * leaves the anchors as they are.
 */
#include "engine/ui/SafeArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void SafeArea::OnEnable() {
  Apply();
}

void SafeArea::LateUpdate() {
  Apply();
}

void SafeArea::Apply() {
  RectTransform* rect = GetComponent<RectTransform>();
  RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
  if (!parent) return;
  // Read once only, even across re-enabling: after the first pass the rectangle holds driven
  // anchors, and reading those back would apply the area twice.
  if (!_captured) {
    _anchorMin = rect->anchorMin();
    _anchorMax = rect->anchorMax();
    _captured = true;
  }
  Screen::Area area = Screen::SafeArea();
  if (fullScreen)
    area =
        Screen::Area{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // With maxAspect 0.5, a 2000 by 1000 area becomes 500 wide and its x moves right by 750.
  if (maxAspect > 0.0f && area.width > maxAspect * area.height) {
    const float width = maxAspect * area.height;
    area.x += 0.5f * (area.width - width);
    area.width = width;
  }
  // The area's corners in the parent's rectangle, as fractions of it.
  Canvas* canvas = nullptr;
  for (Transform* t = &transform(); t && !canvas; t = t->parent())
    canvas = t->gameObject().GetComponent<Canvas>();
  const CanvasCamera* camera = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
  Vec2 low(0.0f), high(0.0f);
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, Vec2(area.x, area.y), camera, low) ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *parent, Vec2(area.x + area.width, area.y + area.height), camera, high))
    return;
  const Rect p = parent->rect();
  // An empty parent would make the divisions below meaningless.
  if (p.width <= 0.0f || p.height <= 0.0f) return;
  const Vec2 areaMin = (low - p.min()) / p.size();
  const Vec2 areaMax = (high - p.min()) / p.size();
  // If the area spans 0.1 to 0.9 of the parent, an authored 0.25 becomes 0.1 + 0.8 * 0.25 = 0.3.
  const Vec2 anchorMin = areaMin + (areaMax - areaMin) * _anchorMin;
  const Vec2 anchorMax = areaMin + (areaMax - areaMin) * _anchorMax;
  // Only real changes touch the layout: an unchanged screen costs two conversions a frame.
  const auto near = [](const Vec2& a, const Vec2& b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f;
  };
  if (near(rect->anchorMin(), anchorMin) && near(rect->anchorMax(), anchorMax)) return;
  rect->SetAnchors(anchorMin, anchorMax);
}

}  // namespace engine
