#pragma once
// A camera: what part of the world is drawn, and the conversions between world, viewport and
// screen points that picking and UI placement use.
//
// Conventions:
// - camera space is left-handed like the world: x right, y up, z forward; the camera looks
//   along its own +Z, and the z of a camera-space point is its distance along the view axis;
// - viewport points are (0, 0) at the bottom left and (1, 1) at the top right of the camera's
//   rect; screen points are pixels of the window with (0, 0) at the bottom-left corner (the
//   input layer flips the window's top-left mouse coordinates); in both the z is the distance
//   along the view axis, in world units, negative behind the camera;
// - the projection maps camera space to OpenGL clip space (depth -1 at the near plane, +1 at
//   the far plane); the camera's scale is ignored.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  /// A rectangle: x, y of its bottom-left corner, its width and height.
  struct ViewRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    template <class V>
    void Reflect(V& v) {
      v("x", x);
      v("y", y);
      v("width", width);
      v("height", height);
    }
  };

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the view's height, world units (orthographic)
  float nearClipPlane = 0.3f;     // world units in front of the camera
  float farClipPlane = 1000.0f;
  /// The part of the screen drawn into, in viewport units (0..1, bottom-left origin).
  ViewRect rect;
  /// Widest width over height the camera draws (0: no limit). On a wider screen the camera draws
  /// into a column of this shape centred in `rect`, and the rest shows the clear colour: a
  /// portrait game keeps its composition on a landscape window.
  float maxAspect = 0.0f;
  /// Narrowest width over height the view keeps its width for (0: the vertical field of view
  /// always holds). On a narrower screen (a tall phone) the vertical field of view opens so that
  /// the view is as wide as it is at this aspect: nothing at the sides is cut.
  float minAspect = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Rgba backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras draw in increasing depth order; a higher one draws over a lower one.
  float depth = 0.0f;
  /// Layers drawn: bit n set draws layer n; -1 draws every layer.
  int cullingMask = -1;

  /// The first enabled camera on an active object tagged "MainCamera" in the active scene, in
  /// wake-up order; nullptr when there is none. Do not keep the pointer past the frame.
  static Camera* main();

  /// Width over height: the pixel rect's, unless SetAspect overrode it.
  float aspect() const;
  /// The vertical field of view drawn with, degrees: fieldOfView, opened by `minAspect`.
  float EffectiveFieldOfView() const;
  /// Fixes the aspect until ResetAspect (a value <= 0 resets it).
  void SetAspect(float widthOverHeight) { _aspectOverride = widthOverHeight; }
  void ResetAspect() { _aspectOverride = 0.0f; }
  /// `rect` in pixels of the screen (Screen::Width/Height), narrowed by `maxAspect`.
  ViewRect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to camera space (left-handed, +Z forward); the inverse of the camera's position and
  /// rotation.
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  /// Camera space to clip space.
  Mat4 projectionMatrix() const;

  /// A world point to pixels (bottom-left origin); z = distance along the view axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// Pixels and a distance along the view axis to a world point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  /// A world point to viewport units; z = distance along the view axis.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  /// The ray through a pixel: its origin on the near plane, its direction normalised, pointing
  /// away from the camera. The z of `screen` is ignored.
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }
  Ray ViewportPointToRay(const Vec3& viewport) const;

  template <class V>
  void Reflect(V& v) {
    v("orthographic", orthographic);
    v("fieldOfView", fieldOfView);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("rect", rect);
    v("maxAspect", maxAspect);
    v("minAspect", minAspect);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
  }

 protected:
  void Awake() override;

 private:
  /// Half the view's width and height at distance 1 (perspective) or in world units (ortho).
  Vec2 HalfExtent() const;

  float _aspectOverride = 0.0f;  // <= 0: follow the pixel rect
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::CameraClearFlags, {engine::CameraClearFlags::SolidColor, "SolidColor"},
                     {engine::CameraClearFlags::Depth, "Depth"},
                     {engine::CameraClearFlags::Nothing, "Nothing"});
