#pragma once
// The base of everything the UI draws: a colour, a rectangle (the RectTransform on the same
// object) and whether it catches the pointer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
struct CanvasCamera;

class Graphic : public Component {
 public:
  /// Authored colour; the renderer multiplies it by the tint and the effective group alpha.
  Rgba color = Rgba::White();
  /// When true the graphic's rectangle catches the pointer and hides what lies under it.
  bool raycastTarget = true;

  /// The RectTransform on this object, or nullptr (a graphic without one is neither drawn nor hit).
  RectTransform* rectTransform() const;
  /// The nearest enabled Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;
  /// A run-time colour multiplier set by a Button's tint (white when none); not authored.
  Rgba tint() const { return _tint; }
  void SetTint(const Rgba& tint) { _tint = tint; }
  /// What is drawn: colour times tint, alpha times the effective CanvasGroup alpha.
  Rgba EffectiveColor() const;
  /// True when the screen point falls inside this graphic's rectangle. `camera` is the canvas's
  /// event camera (nullptr for an overlay canvas).
  virtual bool IsRaycastLocationValid(const Vec2& screenPixels, const CanvasCamera* camera) const;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

 private:
  Rgba _tint = Rgba::White();
};

}  // namespace engine
