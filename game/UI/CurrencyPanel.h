#pragma once
// The panel that holds the coin counter; the panel router shows it once the game leaves the
// loading state and fades it out whenever the game enters it again. Coins earned in play (each
// charged car, the three-star bonus) come in through its award entry, AddMoney.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameplayController;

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

 protected:
  /// Listens for the coins the gameplay controller pays.
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCoinsEarned(engine::Vec3 worldPosition, int count);

  engine::Ref<::GameplayController> _gameplay;
};

}  // namespace UI
