/*
 * Looks the rope up anew on each call and passes it the requested length, logging an error when
 * there is none.
 */
#include "engine/rope/RopeCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
Rope* RopeCursor::target() const {
  if (Rope* r = rope.Get()) return r;
  return GetComponent<Rope>();
}

void RopeCursor::ChangeLength(float newRestLength) {
  if (Rope* r = target()) {
    // Too short a length is raised, not refused: with 24 particles, 0 becomes 0.001 * 23 = 0.023.
    r->SetRestLength(newRestLength);
  } else {
    Log::Error("RopeCursor on " + name() + ": no rope to change");
  }
}

}  // namespace engine
