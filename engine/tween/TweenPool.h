#pragma once
// The slots of every tween record in the process, reused as tweens end. Internal to engine/tween.
//
// Records live in fixed-size chunks so that their addresses never move: a callback may create
// tweens (and grow the pool) while the manager is in the middle of advancing a record.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace detail {
/// The pool's chunks and slot count, for the inline Resolve; constant-initialised (no slots).
inline constexpr uint32_t kTweenChunkSize = 256;
extern TweenRecord* const* g_tweenChunks;
extern uint32_t g_tweenSlotCount;
}  // namespace detail

class TweenPool {
 public:
  /// A fresh, alive record and its handle. Its fields are at their defaults.
  static TweenHandle Allocate(TweenRecord*& record);
  /// The alive record behind a handle, or nullptr.
  static TweenRecord* Resolve(const TweenHandle& handle) {
    const uint32_t index = handle.index();
    if (index == 0 || index >= detail::g_tweenSlotCount) return nullptr;
    TweenRecord& r = detail::g_tweenChunks[index / detail::kTweenChunkSize][index % detail::kTweenChunkSize];
    return r.alive && r.generation == handle.generation() ? &r : nullptr;
  }
  /// The record in slot `index` whatever its state (index must be below SlotCount()).
  static TweenRecord& At(uint32_t index);
  /// Makes a dead record's slot reusable and drops its callbacks.
  static void Release(uint32_t index);
  /// Slots ever made (slot 0 is never used).
  static uint32_t SlotCount();
};

}  // namespace engine
