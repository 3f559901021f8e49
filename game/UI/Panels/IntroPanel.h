#pragma once
// The screen of the Intro state: shown at once, it asks for the loading state 1 s of game time
// after every showing.

#include "game/UI/Panels/UIPanel.h"

namespace UI::Panels {

class IntroPanel : public UIPanel {
 public:
  /// Seconds of game time from a showing to the hand-over to Loading.
  static constexpr float handOverDelay = 1.0f;

  IntroPanel() { isFaded = false; }

 protected:
  void OnShowPanel() override;
};

}  // namespace UI::Panels
