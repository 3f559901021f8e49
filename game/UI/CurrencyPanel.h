#pragma once
// The panel that holds the coin counter; the panel router shows it once the game leaves the
// loading state and fades it out whenever the game enters it again.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace UI {

class CurrencyController;

class CurrencyPanel : public UIPanel {
 public:
  /// The counter on this panel.
  engine::Ref<CurrencyController> currencyController;

  /// Awards `count` coins that fly into the counter from `worldPosition`.
  void AddMoney(const engine::Vec3& worldPosition, int count);

  template <class V>
  void Reflect(V& v) {
    v("currencyController", currencyController);
  }
};

}  // namespace UI
