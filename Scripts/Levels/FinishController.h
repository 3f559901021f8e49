#pragma once
// The finish marker at the end of a level assembled from stage parts. It has no fields and no
// behaviour; the level root keeps a reference to it.

#include "engine/core/Component.h"

class FinishController : public engine::Component {
 public:
  template <class V>
  void Reflect(V& v) {
    (void)v;
  }
};
