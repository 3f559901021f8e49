#pragma once
// What the UI needs to know of a camera: where it is and how it projects.
//
// The Camera component lives in engine/render and is written separately; until it offers a
// conversion to this record, a canvas names the camera's Transform and copies its lens values
// here. Screen points are pixels with the origin at the bottom-left and y up; the aspect ratio is
// Screen::Width() / Screen::Height().

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

struct CanvasCamera {
  Ref<Transform> transform;   // the camera's pose; the camera looks along its +Z
  float fieldOfView = 60.0f;  // vertical, degrees (perspective cameras)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units (orthographic cameras)

  template <class V>
  void Reflect(V& v) {
    v("transform", transform);
    v("fieldOfView", fieldOfView);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
  }

  /// True while the camera's Transform is alive.
  bool IsValid() const { return static_cast<bool>(transform); }
  /// The pixel a world point projects to (x, y) and its depth along the camera's forward (z,
  /// world units; negative behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// The ray from the camera through a pixel: origin in world units, direction of unit length.
  void ScreenPointToRay(const Vec2& screen, Vec3& origin, Vec3& direction) const;
  /// World height the view spans at `distance` in front of the camera.
  float ViewHeightAt(float distance) const;
};

}  // namespace engine
