#pragma once
// The screen of the Loading state: shown at once, it asks for the menu 1.5 s of game time after
// every showing.

#include "game/UI/Panels/UIPanel.h"

namespace UI::Panels {

class LoadingPanel : public UIPanel {
 public:
  /// Seconds of game time from a showing to the hand-over to Menu.
  static constexpr float handOverDelay = 1.5f;

  LoadingPanel() { isFaded = false; }

 protected:
  void OnShowPanel() override;
};

}  // namespace UI::Panels
