#pragma once
// A half-line in world space: camera picking rays and ray casts.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by the engine

  Ray() = default;
  /// A ray from `from` along `dir` (normalised here; a zero direction stays zero).
  Ray(const Vec3& from, const Vec3& dir) : origin(from), direction(Math::Normalized(dir)) {}
  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
