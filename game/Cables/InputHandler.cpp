/*
 * Reads the first touch and tracks how far it moves between frames. The button and position
 * queries ask the engine directly and need no handler, while the movement queries return what
 * Update last stored. Awake resets the class-wide state, so values from an earlier handler do not
 * carry over.
 */
#include "game/Cables/InputHandler.h"

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(InputHandler, "InputHandler");

namespace {

// Callers check touchCount first, since touch 0 must exist.
engine::TouchPhase FirstPhase() {
  return engine::Input::GetTouch(0).phase;
}
}  // namespace

InputHandler* InputHandler::Instance() {
  return _instance.Get();
}

bool InputHandler::GetMouseButtonDown() {
  return engine::Input::touchCount() > 0 && FirstPhase() == engine::TouchPhase::Began;
}

bool InputHandler::GetMouseButton() {
  if (engine::Input::touchCount() <= 0) return false;
  const engine::TouchPhase phase = FirstPhase();
  return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

bool InputHandler::GetMouseButtonUp() {
  if (engine::Input::touchCount() <= 0) return false;
  const engine::TouchPhase phase = FirstPhase();
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

engine::Vec3 InputHandler::GetMousePosition() {
  // Any touch at all is in one of the three states, so this reads as "while a touch exists".
  if (!GetMouseButtonDown() && !GetMouseButton() && !GetMouseButtonUp()) return engine::Vec3(0.0f);
  return engine::Vec3(engine::Input::GetTouch(0).position, 0.0f);
}

float InputHandler::GetScreenDPI() {
  return engine::Screen::Dpi();
}

void InputHandler::SetGameCamera(engine::Camera* camera) {
  _gameCamera = camera;
}

float InputHandler::ScreenDPI() {
  return _screenDPI;
}

engine::Vec2 InputHandler::DeltaMousePosition() {
  return _deltaMousePosition;
}

engine::Vec2 InputHandler::DeltaMouseInchesPosition() {
  // Guards the division. At 320 dots per inch, a move of 160 pixels gives 0.5 inches.
  if (_screenDPI <= 0.0f) return engine::Vec2(0.0f);
  return _deltaMousePosition / _screenDPI;
}

engine::Camera* InputHandler::GameCamera() {
  // A camera created after the handler (scene file order) is still found.
  if (engine::Camera* camera = _gameCamera.Get()) return camera;
  return engine::Camera::main();
}

void InputHandler::Awake() {
  _instance = this;
  _screenDPI = engine::Screen::Dpi();
  // Replaces any camera passed to SetGameCamera before this handler woke.
  _gameCamera = engine::Camera::main();
  _deltaMousePosition = engine::Vec2(0.0f);
  _lastMousePosition = engine::Vec3(0.0f);
  _firstMousePosition = engine::Vec3(0.0f);
}

void InputHandler::Update() {
  // A new press restarts tracking; otherwise the jump from the previous touch's last position
  // would count as movement.
  if (GetMouseButtonDown()) {
    const engine::Vec3 p = GetMousePosition();
    _firstMousePosition = p;
    _lastMousePosition = p;
    _deltaMousePosition = engine::Vec2(0.0f);
  } else if (GetMouseButton() || GetMouseButtonUp()) {
    // The frame in which the touch ends is included, so its last stretch of movement still counts.
    const engine::Vec3 p = GetMousePosition();
    _deltaMousePosition = engine::Vec2(p - _lastMousePosition);
    _lastMousePosition = p;
  } else {
    _deltaMousePosition = engine::Vec2(0.0f);
  }
}

void InputHandler::OnDestroy() {
  // Clears the reference only if it is still this handler, so a later one that has already
  // registered stays in place.
  if (_instance == this) _instance.Reset();
}
