#pragma once
// A developer aid: W shortens and S lengthens the rope under this object while held.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"

class RopeLengthController : public engine::Component {
 public:
  /// Length change while a key is held, world units per second.
  float speed = 1.0f;
  /// The length cursor on this object or its children, found before the first frame.
  engine::Ref<engine::RopeCursor> cursor;
  /// The rope on the cursor's object, found before the first frame.
  engine::Ref<engine::Rope> rope;

  template <class V>
  void Reflect(V& v) {
    v("speed", speed);
  }

 protected:
  void Start() override;
  void Update() override;
};
