#pragma once
// Marks the end of a level built from stage parts. It carries no fields and no behaviour.

#include "engine/core/Component.h"

class FinishController : public engine::Component {
 public:
  template <class V>
  void Reflect(V&) {}
};
