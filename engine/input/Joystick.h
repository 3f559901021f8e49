#pragma once
// An on-screen joystick: a circle on the screen that a finger pushes around.
//
// Only a touch that begins inside the joystick drives it (inside the circle, or for a floating
// joystick anywhere in its activation area, where the base then appears under the finger);
// touches that began elsewhere are ignored even when they slide over it. The axes are the knob's
// offset from the base centre divided by the radius, clamped to the unit circle, zero inside the
// dead zone, and back to zero when the driving touch ends. The joystick reads the touches right
// after they are sampled (step 1 of the frame), so every Update sees this frame's axes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Joystick final : public Component {
 public:
  /// Base centre of a fixed joystick, pixels from the bottom-left corner.
  Vec2 center{200.0f, 200.0f};
  /// Pixels from the base centre to the rim, where an axis reads ±1.
  float radius = 120.0f;
  /// When true the base appears where a touch begins inside the activation area.
  bool floating = false;
  /// Activation area of a floating joystick, as fractions of the screen (0..1, bottom-left origin),
  /// so that one authored value fits every screen size. Default: the lower half.
  Vec2 activationMin{0.0f, 0.0f};
  Vec2 activationMax{1.0f, 0.5f};
  /// Deflections shorter than this fraction of the radius read as zero. The axes are not
  /// rescaled past it, so the rim still reads 1 and a push just past the dead zone reads small.
  float deadZone = 0.0f;

  /// Axes in -1..1: right and up are positive.
  float Horizontal() const { return _axes.x; }
  float Vertical() const { return _axes.y; }
  Vec2 Direction() const { return _axes; }
  /// True while a touch that began inside the joystick is down.
  bool isHeld() const { return _fingerId >= 0; }
  /// The fingerId of the driving touch, or -1.
  int fingerId() const { return _fingerId; }

  // What a renderer draws, in pixels from the bottom-left corner.
  Vec2 baseCenter() const { return floating && isHeld() ? _base : center; }
  /// The knob: under the finger, held inside the rim.
  Vec2 knobPosition() const { return _knob; }
  /// A fixed joystick is always shown; a floating one only while held.
  bool visible() const { return !floating || isHeld(); }

  /// Lets go of the driving touch: axes back to zero until a new touch begins inside.
  void Release();

  template <class V>
  void Reflect(V& v) {
    v("center", center);
    v("radius", radius);
    v("floating", floating);
    v("activationMin", activationMin);
    v("activationMax", activationMax);
    v("deadZone", deadZone);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class InputSystem;
  /// Reads this frame's touches; called by the InputSystem right after Input::Sample.
  void Sample();
  bool Accepts(const Vec2& screenPoint) const;
  void Follow(const Vec2& screenPoint);

  int _fingerId = -1;
  Vec2 _base{0.0f};
  Vec2 _knob{0.0f};
  Vec2 _axes{0.0f};
};

}  // namespace engine
