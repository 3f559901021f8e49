#pragma once
// The root of every stage template: a road piece whose Spline (on the same object) starts at the
// object's origin, so that placing the piece at the previous road's end joins the two.

#include <string>

#include "engine/core/Component.h"

class Stage : public engine::Component {
 public:
  /// The designer's name for the piece; the builder does not read it.
  std::string ID;

  template <class V>
  void Reflect(V& v) {
    v("ID", ID);
  }
};
