#pragma once
// The screen of the FinishFail state: its button returns to the menu, which rebuilds the same
// level.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class FinishFailPanel : public UIPanel {
 public:
  /// Returns to the menu.
  engine::Ref<engine::Button> passButton;

  template <class V>
  void Reflect(V& v) {
    v("passButton", passButton);
  }

 protected:
  void Awake() override;

 private:
  void Pass();
};

}  // namespace UI::Panels
