#pragma once
// The layout rectangle of a UI object, beside the object's Transform.
//
// How it relates to the Transform: the RectTransform owns the 2D layout (anchors, pivot,
// anchored position, size) and the Transform keeps owning rotation, scale and the z of the local
// position. The RectTransform writes the Transform's local x and y:
//
//   localPosition.xy = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot)
//                      + anchoredPosition
//
// (the pivot sits anchoredPosition away from its anchor reference point). It writes them when one
// of its own values changes, when its parent's rectangle changes, and in every layout pass of the
// UIEventSystem (start of the frame and before drawing). Code that moves the Transform directly
// (a tween on localPosition, a hand cursor placed by world position) is honoured: before each
// write the RectTransform takes any change made to the Transform's x and y since its last write
// into anchoredPosition. So a tween may target either anchoredPosition or the Transform, and a
// layout pass never undoes it; when the parent resizes, the anchored position is what is kept.
//
// The rectangle (`rect()`) is in the object's own local space, its origin at the pivot; world
// corners add the Transform's rotation and scale. Units are canvas units (pixels divided by the
// canvas scale factor). A root RectTransform (no RectTransform above) has a zero-size parent at
// the origin, so its size is sizeDelta; the rectangle of a screen-space root Canvas is the screen.
// A root leaves its Transform where it is (a world-space canvas is placed by its Transform): its
// anchored position reads and writes the Transform's local x and y.

#include <array>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  /// Lower-left anchor as a fraction of the parent's rectangle (0..1 on each axis).
  Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(const Vec2& v);
  /// Upper-right anchor as a fraction of the parent's rectangle.
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  /// The point the object turns and scales about, as a fraction of its own rectangle.
  Vec2 pivot() const { return _pivot; }
  void SetPivot(const Vec2& v);
  /// Offset of the pivot from its anchor reference point, canvas units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& v);
  /// Size added to the span of the anchors, canvas units (the plain size when both anchors meet).
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(const Vec2& v);

  /// The rectangle in this object's local space, origin at the pivot.
  Rect rect() const;
  /// The rectangle in the parent RectTransform's local space, before this object's rotation and
  /// scale.
  Rect RectInParentSpace() const;
  /// Corners in this object's local space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetLocalCorners() const;
  /// The same corners in world space (for an overlay canvas world units are screen pixels).
  std::array<Vec3, 4> GetWorldCorners() const;
  /// The RectTransform of the parent object, or nullptr.
  RectTransform* parentRectTransform() const;

  /// Takes direct moves of the Transform into the anchored position, then writes the Transform's
  /// local x and y from the layout, for this object and every RectTransform below it.
  void RefreshLayout();

  template <class V>
  void Reflect(V& v) {
    v("anchorMin", _anchorMin);
    v("anchorMax", _anchorMax);
    v("pivot", _pivot);
    v("anchoredPosition", _anchoredPosition);
    v("sizeDelta", _sizeDelta);
  }

 protected:
  void Awake() override;

 private:
  Vec2 AnchorReference() const;  // where the pivot sits when anchoredPosition is zero
  /// Looks the parent rectangle and this object's canvas up again when the scene's structure
  /// changed since the last look-up.
  void RefreshLookups() const;
  /// This object's Canvas when it is a screen-space root that sizes this rectangle, else nullptr.
  const Canvas* ScreenCanvas() const;
  void TakeTransformMoves() const;
  void WriteTransform();
  void LayoutChanged();  // own values changed: re-place self and children

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  mutable Vec2 _anchoredPosition{0.0f};
  Vec2 _sizeDelta{100.0f, 100.0f};

  // The local x and y last written to the Transform; a difference means someone moved it.
  mutable Vec2 _writtenLocal{0.0f};
  mutable bool _hasWritten = false;

  // What the layout looks up along the hierarchy, as of scene structure version `_lookedUpAt`
  // (0: never): the parent object's RectTransform and a Canvas on this object.
  mutable uint64_t _lookedUpAt = 0;
  mutable Ref<RectTransform> _parentRect;
  mutable Ref<Canvas> _canvas;
};

}  // namespace engine
