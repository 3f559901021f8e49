#pragma once
// The handle game code changes a rope's length through: a cable carrier asks for a new length as
// its plug moves away from or towards its source.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rope/Rope.h"

namespace engine {

class RopeCursor final : public Component {
 public:
  /// The rope to change; empty = the Rope on this object.
  Ref<Rope> rope;

  /// Sets the rope's rest length to `newRestLength` world units (an absolute length, not a
  /// change). The added or removed length is spread evenly over the rope's segments.
  void ChangeLength(float newRestLength);
  /// The rope this cursor changes, or nullptr.
  Rope* target() const;

  template <class V>
  void Reflect(V& v) {
    v("rope", rope);
  }
};

}  // namespace engine
