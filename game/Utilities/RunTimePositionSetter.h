#pragma once
// Holds its object at the parent's origin from creation until its first frame, then puts it back
// at its authored local position (so whatever is measured or laid out meanwhile sees it there).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RunTimePositionSetter : public engine::Component {
 public:
  /// No authored fields: the authored local position is the Transform's own.
  template <class V>
  void Reflect(V& v) {
    (void)v;
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Vec3 localPos{0.0f};  // the authored local position, saved at creation
};
