#pragma once
// A charger: a socket with a target voltage. It logs the difference (target minus received) each
// time it receives a voltage that is not its target; it has no other effect on the game.

#include "game/Cables/AttachPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class ChargerController : public engine::Component {
 public:
  /// The charger's socket; subscribed to before the first frame.
  engine::Ref<AttachPoint> attachPoint;
  /// Shows volt.
  engine::Ref<engine::Text> cableVoltText;
  /// The target voltage.
  int volt = 0;

  /// A plug went into the socket: logs the difference from its voltage.
  void Attach();
  /// The plug left the socket; nothing to do.
  void Remove() {}
  /// The seated plug's voltage changed: logs the difference from `outVolt`.
  void UpdateVolt(int outVolt);

  template <class V>
  void Reflect(V& v) {
    v("attachPoint", attachPoint);
    v("cableVoltText", cableVoltText);
    v("volt", volt);
  }

 protected:
  void Start() override;

 private:
  void LogDifference(int received) const;
};
