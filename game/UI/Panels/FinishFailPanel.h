#pragma once
// The screen of the FinishFail state: its button returns to the menu, which rebuilds the same
// level; Restart beside it plays a fresh copy of the level at once.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class FinishFailPanel : public UIPanel {
 public:
  /// Returns to the menu.
  engine::Ref<engine::Button> passButton;
  /// Restarts the level without stopping at the menu.
  engine::Ref<engine::Button> restartButton;

  template <class V>
  void Reflect(V& v) {
    v("passButton", passButton);
    v("restartButton", restartButton);
  }

 protected:
  void Awake() override;

 private:
  void Pass();
  void Restart();
};

}  // namespace UI::Panels
