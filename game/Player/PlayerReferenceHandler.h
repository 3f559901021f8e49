#pragma once
// Marks the runner's root for whoever looks it up; no fields, no behaviour.

#include "engine/core/Component.h"

class PlayerReferenceHandler : public engine::Component {
 public:
  template <class V>
  void Reflect(V&) {}
};
