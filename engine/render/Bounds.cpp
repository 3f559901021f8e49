#include "engine/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Bounds::SetMinMax(const Vec3& lo, const Vec3& hi) {
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Vec3& point) {
  SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vec3& point) const {
  const Vec3 d = glm::abs(point - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 d = glm::abs(other.center - center);
  const Vec3 reach = extents + other.extents;
  return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& point) const {
  return glm::clamp(point, min(), max());
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray is inside the box between the latest entry and the earliest exit.
  float enter = 0.0f;
  float leave = std::numeric_limits<float>::infinity();
  const Vec3 lo = min();
  const Vec3 hi = max();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis];
    const float d = ray.direction[axis];
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  distance = enter;
  return true;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  // The new extents are the absolute linear part applied to the old ones: each world axis
  // gathers the largest reach of the rotated, scaled box along it.
  Bounds out;
  out.center = Vec3(matrix * Vec4(center, 1.0f));
  for (int row = 0; row < 3; ++row) {
    float e = 0.0f;
    for (int col = 0; col < 3; ++col) e += std::fabs(matrix[col][row]) * extents[col];
    out.extents[row] = e;
  }
  return out;
}

}  // namespace engine
