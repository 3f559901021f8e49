#pragma once
// Run-time state of a component that is not authored (a plug's isAttached, a car's charge time),
// for the scenario's field steps. A component lists it in a member template beside Reflect:
//
//   template <class V> void ReflectState(V& v) { v("isAttached", isAttached); }
//
// and is entered once in the table in StateFields.cpp. The state is read only; it is never
// loaded from or saved to a data file.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/data/Json.h"

namespace tools {

/// The state fields of `component` as a JSON object; empty when its type lists none.
engine::Json StateFields(engine::Component& component);

}  // namespace tools
