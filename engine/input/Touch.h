#pragma once
// One finger on the screen as the game sees it during a frame.

#include <cstdint>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

/// Where a touch is in its life during the current frame. Began and Ended/Canceled each last
/// exactly one frame; in between a touch is Moved or Stationary.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Stable for the life of the touch: 0 is the mouse acting as a finger, real fingers are the
  /// ids their backend feeds (1 and up by convention).
  int fingerId = -1;
  /// Screen pixels, origin at the bottom-left corner, y up.
  Vec2 position{0.0f};
  /// Pixels moved since the previous frame (zero in the frame the touch began).
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::TouchPhase, {engine::TouchPhase::Began, "Began"},
                     {engine::TouchPhase::Moved, "Moved"}, {engine::TouchPhase::Stationary, "Stationary"},
                     {engine::TouchPhase::Ended, "Ended"}, {engine::TouchPhase::Canceled, "Canceled"});
