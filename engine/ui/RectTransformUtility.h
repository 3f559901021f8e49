#pragma once
// Conversions between screen pixels (origin bottom-left, y up) and UI rectangles.
//
// `camera` is the event camera of the rectangle's canvas: nullptr for a ScreenSpaceOverlay canvas,
// whose world units are screen pixels; otherwise the camera the canvas is seen through
// (Canvas::eventCamera()).

#include "engine/core/Math.h"

namespace engine {

class RectTransform;
struct CanvasCamera;

class RectTransformUtility {
 public:
  /// Where the screen point's ray meets the rectangle's plane, in world space. False when the ray
  /// runs along the plane, the plane lies behind the camera, or the rectangle has no area.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPixels,
                                                 const CanvasCamera* camera, Vec3& worldPoint);
  /// The same point in the rectangle's local space (origin at its pivot, canvas units).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPixels,
                                                 const CanvasCamera* camera, Vec2& localPoint);
  /// The pixel a world point appears at.
  static Vec2 WorldToScreenPoint(const CanvasCamera* camera, const Vec3& worldPoint);
  /// True when the screen point falls inside the rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPixels,
                                           const CanvasCamera* camera);
};

}  // namespace engine
