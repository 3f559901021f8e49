#pragma once
// The screen of the NoConnection state: its button checks the network again.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class NoConnectionPanel : public UIPanel {
 public:
  /// Checks the network again: back to the menu once it is reachable.
  engine::Ref<engine::Button> retryConnectionButton;

  template <class V>
  void Reflect(V& v) {
    v("retryConnectionButton", retryConnectionButton);
  }

 protected:
  void Awake() override;

 private:
  void RetryConnection();
};

}  // namespace UI::Panels
