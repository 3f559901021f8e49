#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The rectangle's plane as an origin and its local x and y axes in world space (scale included).
struct Plane {
  Vec3 origin{0.0f};
  Vec3 axisX{0.0f};
  Vec3 axisY{0.0f};
};

Plane PlaneOf(const RectTransform& rect) {
  const Transform& t = rect.transform();
  return Plane{t.TransformPoint(Vec3(0.0f)), t.TransformVector(Math::Right), t.TransformVector(Math::Up)};
}

// Intersects the screen point's ray with the plane; returns the hit and the plane's local x, y.
bool Hit(const Plane& plane, const Vec2& screen, const CanvasCamera* camera, Vec3& world, Vec2& local) {
  Vec3 origin(screen, 0.0f);
  Vec3 direction = Math::Forward;
  const bool fromCamera = camera && camera->IsValid();
  if (fromCamera) camera->ScreenPointToRay(screen, origin, direction);
  const Vec3 normal = glm::cross(plane.axisX, plane.axisY);
  const float denominator = glm::dot(direction, normal);
  // A scaled-to-nothing rectangle (a curtain image at scale 0) has no normal and catches nothing.
  if (glm::dot(normal, normal) < 1e-12f || std::abs(denominator) < 1e-9f) return false;
  const float distance = glm::dot(plane.origin - origin, normal) / denominator;
  // An overlay's "ray" is the screen's normal: the plane is met in front or behind alike.
  if (fromCamera && distance < 0.0f) return false;
  world = origin + direction * distance;
  // Solve world - origin = a * axisX + b * axisY (the axes need not be orthogonal under skew).
  const Vec3 d = world - plane.origin;
  const float xx = glm::dot(plane.axisX, plane.axisX);
  const float xy = glm::dot(plane.axisX, plane.axisY);
  const float yy = glm::dot(plane.axisY, plane.axisY);
  const float det = xx * yy - xy * xy;
  if (std::abs(det) < 1e-12f) return false;
  const float dx = glm::dot(d, plane.axisX);
  const float dy = glm::dot(d, plane.axisY);
  local = Vec2((dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det);
  return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPixels,
                                                              const CanvasCamera* camera, Vec3& worldPoint) {
  Vec2 local(0.0f);
  return Hit(PlaneOf(rect), screenPixels, camera, worldPoint, local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPixels,
                                                              const CanvasCamera* camera, Vec2& localPoint) {
  Vec3 world(0.0f);
  return Hit(PlaneOf(rect), screenPixels, camera, world, localPoint);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const CanvasCamera* camera, const Vec3& worldPoint) {
  if (!camera || !camera->IsValid()) return Vec2(worldPoint.x, worldPoint.y);
  const Vec3 p = camera->WorldToScreenPoint(worldPoint);
  return Vec2(p.x, p.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPixels,
                                                        const CanvasCamera* camera) {
  Vec2 local(0.0f);
  return ScreenPointToLocalPointInRectangle(rect, screenPixels, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
