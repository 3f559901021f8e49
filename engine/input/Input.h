#pragma once
// Touches, pointer, mouse buttons and keys of the current frame.
//
// Backends (the desktop window, the browser canvas, the headless runner, scenario scripts, tests)
// feed events at any time through the Queue* calls. Once per frame, at the input stage (step 1),
// the InputSystem samples them into this frame's state, so every hook of a frame reads the same
// touches and keys:
//   - a touch is Began in the frame it comes down, then Moved (its position changed since the
//     previous frame) or Stationary, then Ended (or Canceled) for one frame, then it is gone;
//   - a press and release fed between two frames are never lost: Began shows in one frame and
//     Ended in the next (the same holds for keys and mouse buttons: down, then up a frame later);
//   - touches keep the order they began in: GetTouch(0) is the oldest finger still down.
// Positions are screen pixels with the origin at the bottom-left corner and y up; screen size and
// density are Screen::Width/Height/Dpi. With simulateTouchWithMouse (on by default) the left mouse
// button and the mouse position act as the finger with id 0.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  // ---- feeding: backends and scripts, any time; applied at the next sample ----
  /// A finger (or pointer) comes down at (x, y) pixels, bottom-left origin.
  static void QueuePointerDown(int pointerId, float x, float y);
  static void QueuePointerMove(int pointerId, float x, float y);
  static void QueuePointerUp(int pointerId, float x, float y);
  /// The system took the touch away (a gesture, a call): it ends with phase Canceled.
  static void QueuePointerCancel(int pointerId);
  /// The mouse moved to (x, y) pixels; drags the simulated touch while the left button is down.
  static void QueueMouseMove(float x, float y);
  /// Mouse button 0 (left), 1 (right) or 2 (middle) went down or up at the last mouse position.
  static void QueueMouseButton(int button, bool down);
  static void QueueKey(KeyCode code, bool down);
  /// The window lost focus: every touch is canceled and every key and button released.
  static void QueueFocusLost();
  /// Converts a backend's top-left-origin, y-down pixel position into ours.
  static Vec2 FromTopLeft(float x, float y);

  // ---- sampling ----
  /// Turns the events fed since the last call into this frame's state. The InputSystem calls it
  /// at FrameStage::Input; nothing else should.
  static void Sample();
  /// Forgets every touch, key, button and queued event, and turns mouse-as-touch back on (tests).
  static void Reset();

  // ---- reading: the same answers in every hook of a frame ----
  static int touchCount();  // fingers on the screen this frame, including those Ended this frame
  /// The touch at `index` in begin order; a touch with fingerId -1 when out of range.
  static const Touch& GetTouch(int index);
  /// Pixels, bottom-left origin: the mouse, or the first touch while one is down.
  static Vec2 mousePosition();
  static bool GetMouseButton(int button);      // held this frame
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);    // went up this frame
  static bool GetKey(KeyCode code);            // held this frame
  static bool GetKeyDown(KeyCode code);        // went down this frame
  static bool GetKeyUp(KeyCode code);          // went up this frame

  /// Whether the left mouse button acts as the touch with fingerId 0 (desktop). Read when mouse
  /// events are queued, so changing it mid-press keeps the press consistent.
  static bool simulateTouchWithMouse();
  static void SetSimulateTouchWithMouse(bool simulate);

  /// The fingerId of the touch the mouse simulates.
  static constexpr int MouseTouchId = 0;
};

}  // namespace engine
