#pragma once
// A power source: where voltage enters the puzzle. It shows its voltage and gives it to each of
// its cable plugs once, when it wakes; the plugs carry it from then on.

#include <vector>

#include "game/Cables/CableEndPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class SourceController : public engine::Component {
 public:
  /// The source's voltage, given to its plugs on wake; a later change does not reach them.
  int sourceVolt = 0;
  /// The plugs of the cables that leave this source.
  std::vector<engine::Ref<CableEndPoint>> cableEndPoints;
  /// Shows sourceVolt.
  engine::Ref<engine::Text> sourceVoltText;

  template <class V>
  void Reflect(V& v) {
    v("sourceVolt", sourceVolt);
    v("cableEndPoints", cableEndPoints);
    v("sourceVoltText", sourceVoltText);
  }

 protected:
  void Awake() override;
};
