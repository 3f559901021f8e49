#pragma once
// An axis-aligned rectangle of the UI: a min corner and a size, in canvas units.

#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // bottom edge (y grows upwards)
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
  constexpr Rect(const Vec2& min, const Vec2& size) : x(min.x), y(min.y), width(size.x), height(size.y) {}

  constexpr Vec2 min() const { return Vec2(x, y); }
  constexpr Vec2 max() const { return Vec2(x + width, y + height); }
  constexpr Vec2 size() const { return Vec2(width, height); }
  constexpr Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  /// Min edges inclusive, max edges exclusive, so two rectangles that share an edge never both
  /// contain a point on it.
  constexpr bool Contains(const Vec2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
