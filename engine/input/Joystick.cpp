/*
 * Turns one finger into axes. Sample claims a touch that began this frame where Accepts allows it,
 * then Follow recomputes knob and axes from that finger until it ends. Enabling registers with the
 * InputSystem; disabling releases the finger and unregisters.
 */
#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {
void Joystick::OnEnable() {
  _knob = center;
  scene().System<InputSystem>().Add(*this);
}

void Joystick::OnDisable() {
  Release();
  if (InputSystem* system = scene().FindSystem<InputSystem>()) system->Remove(*this);
}

void Joystick::Release() {
  _fingerId = -1;
  _axes = Vec2(0.0f);
  _knob = center;
}

bool Joystick::Accepts(const Vec2& p) const {
  if (!floating) return glm::length(p - center) <= radius;
  const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const Vec2 lo = activationMin * screen;
  const Vec2 hi = activationMax * screen;
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void Joystick::Follow(const Vec2& p) {
  const Vec2 base = baseCenter();
  // Measured in radii: with radius 120, a finger 180 pixels to the right gives 1.5, cut to 1, so
  // the knob stops 120 pixels out.
  Vec2 offset = radius > 0.0f ? (p - base) / radius : Vec2(0.0f);
  const float length = glm::length(offset);
  if (length > 1.0f) offset /= length;
  _knob = base + offset * radius;
  _axes = std::min(length, 1.0f) < deadZone ? Vec2(0.0f) : offset;
}

void Joystick::Sample() {
  if (_fingerId >= 0) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch& t = Input::GetTouch(i);
      if (t.fingerId != _fingerId) continue;
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
      Follow(t.position);
      return;
    }
    // Falls through to the search below, so another touch beginning this frame can take over at
    // once.
    Release();  // ended, canceled, or gone without an end (a reset)
  }
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.phase != TouchPhase::Began || !Accepts(t.position)) continue;
    // Set before Follow, since baseCenter() returns _base only while a finger is held.
    _fingerId = t.fingerId;
    _base = t.position;
    Follow(t.position);
    return;
  }
}

}  // namespace engine
