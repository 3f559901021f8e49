/*
 * Converts between world points and screen pixels for a UI camera, in perspective or orthographic
 * projection. Both directions pass through coordinates running from -1 to 1 across the view, where
 * the height sets the scale and the aspect ratio widens x, so a change to one conversion needs its
 * inverse in the other.
 */
#include "engine/ui/CanvasCamera.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace engine {
namespace {
float Aspect() {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}
float TanHalfFov(float fieldOfView) {
  return std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
}
}  // namespace

Vec3 CanvasCamera::WorldToScreenPoint(const Vec3& world) const {
  const Transform* t = transform.Get();
  if (!t) return Vec3(0.0f);
  // Only position and rotation are undone, so scale on the camera's Transform does not affect the
  // projection.
  const Vec3 local = glm::inverse(t->rotation()) * (world - t->position());
  const float aspect = Aspect();
  Vec2 ndc(0.0f);
  if (orthographic) {
    ndc = Vec2(local.x / (orthographicSize * aspect), local.y / orthographicSize);
  } else {
    const float tanHalf = TanHalfFov(fieldOfView);
    // A point on the camera plane has no projection; keep it finite rather than dividing by 0.
    const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    // At a 90 degree field of view tanHalf is 1, so a point 5 up at depth 10 gets ndc.y 0.5, three
    // quarters up the screen.
    ndc = Vec2(local.x / (depth * tanHalf * aspect), local.y / (depth * tanHalf));
  }
  const Vec2 pixels = (ndc + Vec2(1.0f)) * 0.5f *
                      Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return Vec3(pixels, local.z);
}

void CanvasCamera::ScreenPointToRay(const Vec2& screen, Vec3& origin, Vec3& direction) const {
  const Transform* t = transform.Get();
  if (!t) {
    origin = Vec3(screen, 0.0f);
    direction = Math::Forward;
    return;
  }
  const Vec2 ndc =
      screen / Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) * 2.0f -
      Vec2(1.0f);
  const float aspect = Aspect();
  const Quat rotation = t->rotation();
  if (orthographic) {
    origin =
        t->position() + rotation * Vec3(ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, 0.0f);
    direction = rotation * Math::Forward;
  } else {
    const float tanHalf = TanHalfFov(fieldOfView);
    origin = t->position();
    // tanHalf is the view's half height at depth 1, hence z is 1 before normalizing.
    direction = glm::normalize(rotation * Vec3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f));
  }
}

float CanvasCamera::ViewHeightAt(float distance) const {
  return orthographic ? orthographicSize * 2.0f : 2.0f * distance * TanHalfFov(fieldOfView);
}

}  // namespace engine
