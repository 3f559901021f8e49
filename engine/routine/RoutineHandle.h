#pragma once
// A value naming one started routine: the slot it runs in and that slot's generation, so a
// handle kept after its routine ended never answers for a later routine in the same slot.

#include <cstdint>

namespace engine {

struct RoutineHandle {
  uint32_t index = 0;  // 0: no routine (a refused start, or never set)
  uint32_t generation = 0;

  /// True from StartCoroutine until the routine returns, is stopped or its owner is destroyed.
  bool IsRunning() const;
  friend constexpr bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine
