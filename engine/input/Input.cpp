#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

enum class EventKind : uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  PointerCancel,
  MouseMove,
  MouseButton,
  Key,
  FocusLost
};

struct QueuedEvent {
  EventKind kind = EventKind::PointerMove;
  int id = 0;  // pointer id, mouse button or key code
  Vec2 position{0.0f};
  bool down = false;
};

struct TrackedTouch {
  Touch touch;
  Vec2 previousPosition{0.0f};  // where it was at the previous sample
};

// Bits of a key or button state.
constexpr uint8_t Held = 1;
constexpr uint8_t WentDown = 2;
constexpr uint8_t WentUp = 4;

constexpr int MouseButtonCount = 3;
constexpr size_t KeyCount = static_cast<size_t>(KeyCode::Count);

struct InputState {
  InputState() {
    // Sized once so that a steady stream of events never allocates.
    queue.reserve(128);
    carried.reserve(128);
    working.reserve(256);
    touches.reserve(10);
    blocked.reserve(16);
  }

  std::vector<QueuedEvent> queue;    // fed since the last sample
  std::vector<QueuedEvent> carried;  // held back by the last sample for the next one
  std::vector<QueuedEvent> working;  // the events the current sample walks
  std::vector<TrackedTouch> touches;
  std::vector<int> blocked;  // ids held back in this sample (see Block)
  std::array<uint8_t, KeyCount> keys{};
  std::array<uint8_t, MouseButtonCount> buttons{};
  Vec2 mousePosition{0.0f};
  // What the feeding side knows, to turn mouse events into the simulated touch as they arrive.
  Vec2 queuedMousePosition{0.0f};
  bool queuedLeftDown = false;
  bool simulateTouchWithMouse = true;
};

InputState& State() {
  static InputState state;
  return state;
}

const Touch kNoTouch{};

// The scene's sampler exists as soon as anything is fed, so a test or a backend need not create it.
void EnsureSampler() {
  if (Scene* scene = Scene::Active()) scene->System<InputSystem>();
}

void Push(const QueuedEvent& e) {
  State().queue.push_back(e);
  EnsureSampler();
}

// A key into `blocked`: pointers, buttons and keys share the list without colliding.
int BlockKey(EventKind kind, int id) {
  switch (kind) {
    case EventKind::PointerDown:
    case EventKind::PointerMove:
    case EventKind::PointerUp:
    case EventKind::PointerCancel:
      return id * 4;
    case EventKind::MouseButton:
      return id * 4 + 1;
    case EventKind::Key:
      return id * 4 + 2;
    default:
      return -1;
  }
}

TrackedTouch* FindTouch(int id) {
  for (TrackedTouch& t : State().touches)
    if (t.touch.fingerId == id) return &t;
  return nullptr;
}

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Applies one event; false when it has to wait for the next frame so that this frame can show
// the earlier transition (a press and its release fed together, say).
bool Apply(const QueuedEvent& e) {
  InputState& s = State();
  switch (e.kind) {
    case EventKind::PointerDown: {
      if (TrackedTouch* t = FindTouch(e.id)) {
        if (IsOver(t->touch.phase)) return false;  // lifted this frame: comes down again next frame
        t->touch.position = e.position;            // a repeated down reads as a move
        return true;
      }
      TrackedTouch t;
      t.touch.fingerId = e.id;
      t.touch.position = e.position;
      t.touch.phase = TouchPhase::Began;
      t.previousPosition = e.position;
      s.touches.push_back(t);
      return true;
    }
    case EventKind::PointerMove: {
      TrackedTouch* t = FindTouch(e.id);
      if (t && !IsOver(t->touch.phase)) t->touch.position = e.position;
      return true;
    }
    case EventKind::PointerUp:
    case EventKind::PointerCancel: {
      TrackedTouch* t = FindTouch(e.id);
      if (!t || IsOver(t->touch.phase)) return true;
      if (t->touch.phase == TouchPhase::Began) return false;  // Began gets its own frame
      if (e.kind == EventKind::PointerUp) t->touch.position = e.position;
      t->touch.phase = e.kind == EventKind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case EventKind::MouseMove:
      s.mousePosition = e.position;
      return true;
    case EventKind::MouseButton:
    case EventKind::Key: {
      uint8_t& bits =
          e.kind == EventKind::Key ? s.keys[static_cast<size_t>(e.id)] : s.buttons[static_cast<size_t>(e.id)];
      if (e.down) {
        if (bits & Held) return true;  // key repeat
        if (bits & WentUp) return false;
        bits = static_cast<uint8_t>(bits | Held | WentDown);
      } else {
        if (!(bits & Held)) return true;
        if (bits & WentDown) return false;
        bits = static_cast<uint8_t>((bits & ~Held) | WentUp);
      }
      return true;
    }
    case EventKind::FocusLost: {
      for (TrackedTouch& t : s.touches) {
        if (t.touch.phase == TouchPhase::Began) {
          s.carried.push_back({EventKind::PointerCancel, t.touch.fingerId, t.touch.position, false});
          s.blocked.push_back(BlockKey(EventKind::PointerCancel, t.touch.fingerId));
        } else if (!IsOver(t.touch.phase)) {
          t.touch.phase = TouchPhase::Canceled;
        }
      }
      for (size_t k = 0; k < KeyCount; ++k)
        if (s.keys[k] & Held) s.working.push_back({EventKind::Key, static_cast<int>(k), Vec2(0.0f), false});
      for (int b = 0; b < MouseButtonCount; ++b)
        if (s.buttons[static_cast<size_t>(b)] & Held)
          s.working.push_back({EventKind::MouseButton, b, Vec2(0.0f), false});
      s.queuedLeftDown = false;
      return true;
    }
  }
  return true;
}

}  // namespace

// ---- feeding ----

void Input::QueuePointerDown(int pointerId, float x, float y) {
  Push({EventKind::PointerDown, pointerId, Vec2(x, y), true});
}
void Input::QueuePointerMove(int pointerId, float x, float y) {
  Push({EventKind::PointerMove, pointerId, Vec2(x, y), false});
}
void Input::QueuePointerUp(int pointerId, float x, float y) {
  Push({EventKind::PointerUp, pointerId, Vec2(x, y), false});
}
void Input::QueuePointerCancel(int pointerId) {
  Push({EventKind::PointerCancel, pointerId, Vec2(0.0f), false});
}

void Input::QueueMouseMove(float x, float y) {
  InputState& s = State();
  s.queuedMousePosition = Vec2(x, y);
  Push({EventKind::MouseMove, 0, Vec2(x, y), false});
  if (s.simulateTouchWithMouse && s.queuedLeftDown) QueuePointerMove(MouseTouchId, x, y);
}

void Input::QueueMouseButton(int button, bool down) {
  if (button < 0 || button >= MouseButtonCount) return;
  InputState& s = State();
  Push({EventKind::MouseButton, button, s.queuedMousePosition, down});
  if (button != 0 || s.queuedLeftDown == down) return;
  s.queuedLeftDown = down;
  if (!s.simulateTouchWithMouse) return;
  const Vec2 p = s.queuedMousePosition;
  if (down) {
    QueuePointerDown(MouseTouchId, p.x, p.y);
  } else {
    QueuePointerUp(MouseTouchId, p.x, p.y);
  }
}

void Input::QueueKey(KeyCode code, bool down) {
  if (code == KeyCode::None || code >= KeyCode::Count) return;
  Push({EventKind::Key, static_cast<int>(code), Vec2(0.0f), down});
}

void Input::QueueFocusLost() {
  Push({EventKind::FocusLost, 0, Vec2(0.0f), false});
}

Vec2 Input::FromTopLeft(float x, float y) {
  return Vec2(x, static_cast<float>(Screen::Height()) - y);
}

// ---- sampling ----

void Input::Sample() {
  InputState& s = State();

  // Last frame's Ended and Canceled touches are gone; the rest start as Stationary and become
  // Moved below if an event moved them.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const TrackedTouch& t) { return IsOver(t.touch.phase); }),
                  s.touches.end());
  for (TrackedTouch& t : s.touches) {
    t.previousPosition = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
  }
  for (uint8_t& bits : s.keys) bits &= Held;
  for (uint8_t& bits : s.buttons) bits &= Held;

  // Events held back last frame come first, in their order, then the new ones.
  s.working.clear();
  s.working.insert(s.working.end(), s.carried.begin(), s.carried.end());
  s.working.insert(s.working.end(), s.queue.begin(), s.queue.end());
  s.carried.clear();
  s.queue.clear();
  s.blocked.clear();

  // `working` may grow while it is walked (focus loss releases keys through it), so index it.
  for (size_t i = 0; i < s.working.size(); ++i) {
    const QueuedEvent e = s.working[i];
    const int key = BlockKey(e.kind, e.id);
    // Once one event of a finger, key or button waits, every later one of it waits too, so
    // their order is kept.
    const bool blocked = key >= 0 && std::find(s.blocked.begin(), s.blocked.end(), key) != s.blocked.end();
    if (blocked || !Apply(e)) {
      s.carried.push_back(e);
      if (!blocked && key >= 0) s.blocked.push_back(key);
    }
  }

  for (TrackedTouch& t : s.touches) {
    t.touch.deltaPosition = t.touch.position - t.previousPosition;
    if (t.touch.phase == TouchPhase::Stationary && t.touch.position != t.previousPosition)
      t.touch.phase = TouchPhase::Moved;
  }
  if (!s.touches.empty()) s.mousePosition = s.touches.front().touch.position;
}

void Input::Reset() {
  InputState& s = State();
  s.queue.clear();
  s.carried.clear();
  s.working.clear();
  s.touches.clear();
  s.blocked.clear();
  s.keys.fill(0);
  s.buttons.fill(0);
  s.mousePosition = Vec2(0.0f);
  s.queuedMousePosition = Vec2(0.0f);
  s.queuedLeftDown = false;
  s.simulateTouchWithMouse = true;
}

// ---- reading ----

int Input::touchCount() {
  return static_cast<int>(State().touches.size());
}

const Touch& Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) return kNoTouch;
  return touches[static_cast<size_t>(index)].touch;
}

Vec2 Input::mousePosition() {
  return State().mousePosition;
}

namespace {
uint8_t ButtonBits(int button) {
  return button >= 0 && button < MouseButtonCount ? State().buttons[static_cast<size_t>(button)] : 0;
}
uint8_t KeyBits(KeyCode code) {
  return code < KeyCode::Count ? State().keys[static_cast<size_t>(code)] : 0;
}
}  // namespace

bool Input::GetMouseButton(int button) {
  return (ButtonBits(button) & Held) != 0;
}
bool Input::GetMouseButtonDown(int button) {
  return (ButtonBits(button) & WentDown) != 0;
}
bool Input::GetMouseButtonUp(int button) {
  return (ButtonBits(button) & WentUp) != 0;
}
bool Input::GetKey(KeyCode code) {
  return (KeyBits(code) & Held) != 0;
}
bool Input::GetKeyDown(KeyCode code) {
  return (KeyBits(code) & WentDown) != 0;
}
bool Input::GetKeyUp(KeyCode code) {
  return (KeyBits(code) & WentUp) != 0;
}

bool Input::simulateTouchWithMouse() {
  return State().simulateTouchWithMouse;
}
void Input::SetSimulateTouchWithMouse(bool simulate) {
  State().simulateTouchWithMouse = simulate;
}

}  // namespace engine
