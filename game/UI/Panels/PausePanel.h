#pragma once
// The pause card over the gameplay screen: Resume, Restart and Menu. It shows at once (game time
// stands still while it is up, so a fade on game time would never end). Restart and Menu answer
// only while the attempt is undecided; once the level is won or lost the card offers Resume,
// which hands the result over.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class PausePanel : public UIPanel {
 public:
  /// Ends the pause.
  engine::Ref<engine::Button> resumeButton;
  /// Restarts the level: a fresh copy, the saved level unchanged.
  engine::Ref<engine::Button> restartButton;
  /// Leaves the attempt for the menu.
  engine::Ref<engine::Button> menuButton;

  template <class V>
  void Reflect(V& v) {
    v("resumeButton", resumeButton);
    v("restartButton", restartButton);
    v("menuButton", menuButton);
  }

 protected:
  void Awake() override;
  /// Switches Restart and Menu on or off for the attempt as it stands.
  void OnShowPanel() override;

 private:
  void Resume();
  void Restart();
  void Menu();
};

}  // namespace UI::Panels
