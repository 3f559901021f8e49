/*
 * Turns a camera's settings and its transform into view and projection matrices, and converts
 * points between world, viewport and screen pixels. Awake registers the camera with the scene's
 * RenderSystem, whose list main() searches. Screen conversions rest on pixelRect, while the
 * projection matrix and the viewport conversions share aspect() and EffectiveFieldOfView(), so
 * picking agrees with the drawn picture. Nothing is cached: each call reads the current screen
 * size, fields and transform.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {
void Camera::Awake() {
  scene().System<RenderSystem>().Add(*this);
}

Camera* Camera::main() {
  Scene* scene = Scene::Active();
  const RenderSystem* system = scene ? scene->FindSystem<RenderSystem>() : nullptr;
  if (!system) return nullptr;
  for (Camera* camera : system->cameras())
    if (camera->IsActiveAndEnabled() && !camera->IsDestroyRequested() && camera->CompareTag("MainCamera"))
      return camera;
  return nullptr;
}

Camera::ViewRect Camera::pixelRect() const {
  const auto w = static_cast<float>(Screen::Width());
  const auto h = static_cast<float>(Screen::Height());
  ViewRect r{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
  // With a full rect on a 1920x1080 screen and maxAspect 0.5625, the width becomes round(607.5) =
  // 608 and x moves right by 656.
  if (maxAspect > 0.0f && r.width > maxAspect * r.height) {
    // Whole pixels, so the column's edges are crisp and picking maps to the drawn pixels.
    const float width = std::round(maxAspect * r.height);
    r.x += std::round(0.5f * (r.width - width));
    r.width = width;
  }
  return r;
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  // The override changes the projection only; pixelRect ignores it, so the picture is stretched to
  // fill the same pixels.
  if (_aspectOverride > 0.0f) return _aspectOverride;
  const ViewRect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
  // The inverse of a rotation and translation: the transposed rotation, then minus the position.
  const Transform& t = transform();
  const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  // The translation applies first, then the rotation. The conjugate equals the inverse only while
  // the rotation is a unit quaternion.
  return inverseRotation * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  // GLM's defaults are right-handed; the LH variants keep +Z forward in camera space, and NO
  // maps depth to OpenGL's -1..1.
  if (orthographic) {
    const Vec2 half = HalfExtent();
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(EffectiveFieldOfView() * Math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

float Camera::EffectiveFieldOfView() const {
  const float a = aspect();
  // An orthographic camera leaves here unchanged because HalfExtent widens its view instead.
  if (orthographic || minAspect <= 0.0f || a >= minAspect || a <= 0.0f) return fieldOfView;
  // Scaling the tangent by minAspect / a keeps tangent times aspect, the half width, constant.
  // With 60 degrees, minAspect 0.5625 and aspect 0.45, the tangent grows from 0.577 to 0.722,
  // about 71.6 degrees.
  const float halfTan = std::tan(fieldOfView * 0.5f * Math::Deg2Rad) * minAspect / a;
  // The cap keeps the angle clear of 180 degrees, where the tangent blows up; once it applies, the
  // sides are cut after all.
  return std::min(2.0f * std::atan(halfTan) * Math::Rad2Deg, 170.0f);
}

Vec2 Camera::HalfExtent() const {
  float halfHeight = orthographicSize;
  if (!orthographic) {
    halfHeight = std::tan(EffectiveFieldOfView() * 0.5f * Math::Deg2Rad);
  } else if (minAspect > 0.0f && aspect() > 0.0f && aspect() < minAspect) {
    // With size 5, minAspect 0.5 and aspect 0.4, the half height becomes 6.25 and the half width
    // stays 2.5.
    halfHeight *= minAspect / aspect();
  }
  return Vec2(halfHeight * aspect(), halfHeight);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec3 view = Vec3(worldToCameraMatrix() * Vec4(world, 1.0f));
  const Vec2 half = HalfExtent();
  // Perspective divides by the distance; a point in the camera's own plane goes to infinity,
  // as it does through the projection matrix.
  const float scale = orthographic ? 1.0f : view.z;
  const Vec2 ndc(view.x / (half.x * scale), view.y / (half.y * scale));
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  const Vec2 half = HalfExtent();
  const float scale = orthographic ? 1.0f : viewport.z;
  const Vec3 view((viewport.x * 2.0f - 1.0f) * half.x * scale, (viewport.y * 2.0f - 1.0f) * half.y * scale,
                  viewport.z);
  return Vec3(cameraToWorldMatrix() * Vec4(view, 1.0f));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  const ViewRect r = pixelRect();
  return Vec3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  const ViewRect r = pixelRect();
  // An empty rect, as with a zero-sized window, yields 0 rather than a division by zero.
  const float x = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f;
  const float y = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f;
  return Vec3(x, y, screen.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  const Vec3 nearPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
  // Orthographic rays are all parallel to the view axis; only their origins differ.
  if (orthographic) return Ray(nearPoint, transform().forward());
  // Any second depth gives the same perspective direction; one unit past the near plane avoids
  // depending on farClipPlane.
  const Vec3 farPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane + 1.0f));
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
