#pragma once
// An axis-aligned box: renderer and collider bounds, footprints of level parts.

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis, never negative for a box made by the engine

  Bounds() = default;
  /// A box of full `size` around `c`.
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

  Vec3 size() const { return extents * 2.0f; }
  void SetSize(const Vec3& s) { extents = s * 0.5f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  /// Makes the box span exactly from `lo` to `hi` (each component of `lo` at most that of `hi`).
  void SetMinMax(const Vec3& lo, const Vec3& hi);
  /// Grows the box just enough to hold `point`.
  void Encapsulate(const Vec3& point);
  /// Grows the box just enough to hold `other`.
  void Encapsulate(const Bounds& other);
  /// Grows the size by `amount` on every axis (extents by half of it).
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }
  void Expand(const Vec3& amount) { extents += amount * 0.5f; }
  /// True when `point` is inside or on the surface.
  bool Contains(const Vec3& point) const;
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& other) const;
  /// The point of the box nearest to `point` (the point itself when inside).
  Vec3 ClosestPoint(const Vec3& point) const;
  /// True when the ray meets the box; `distance` is then how far along the ray it enters
  /// (0 when the origin is inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
  /// The axis-aligned box around this box after `matrix` (an affine transform) moved it.
  Bounds Transformed(const Mat4& matrix) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;

  template <class V>
  void Reflect(V& v) {
    v("center", center);
    v("extents", extents);
  }
};

}  // namespace engine
