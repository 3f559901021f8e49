#pragma once
// Keeps a UI rectangle over the screen's safe area (Screen::SafeArea: clear of notches, rounded
// corners and system bars), optionally narrowed to a centred column: a portrait game on a
// landscape window keeps its buttons and labels next to its play area instead of in the far
// corners.
//
// The rectangle is laid out as authored, but against the safe area instead of its parent: its
// anchors are taken as fractions of the safe area (a full-screen panel becomes the safe area, a
// strip anchored to the top becomes a strip at the top of it, a button anchored to a corner sits
// in that corner of it), and its pivot, size and anchored position are left alone. The anchors
// read when the component is enabled are the authored ones; it then drives the anchors from its
// LateUpdate, so each frame's drawing sees the current screen. The parent may be any rectangle
// of a screen-space canvas.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SafeArea final : public Component {
 public:
  /// Widest width over height the rectangle takes (0: the whole safe area). A safe area wider
  /// than this gives a column of this shape, centred in it.
  float maxAspect = 0.0f;
  /// Lay out against the whole screen instead of its safe area: a dim behind a card reaches
  /// the screen's edges, whatever column its parent is in.
  bool fullScreen = false;

  /// Places the rectangle now (it also does so every frame by itself).
  void Apply();
  /// The anchors as authored, against the safe area.
  Vec2 authoredAnchorMin() const { return _anchorMin; }
  Vec2 authoredAnchorMax() const { return _anchorMax; }

  template <class V>
  void Reflect(V& v) {
    v("maxAspect", maxAspect);
    v("fullScreen", fullScreen);
  }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vec2 _anchorMin{0.0f};
  Vec2 _anchorMax{1.0f};
  bool _captured = false;  // the authored anchors have been read
};

}  // namespace engine
