#pragma once
// The screen of the Menu state: the tap-to-start button and the settings button, which opens and
// closes the settings panel.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class MenuPanel : public UIPanel {
 public:
  /// Starts gameplay through the connectivity gate.
  engine::Ref<engine::Button> tapToStartButton;
  /// Toggles settingsPanel.
  engine::Ref<engine::Button> settingsButton;
  /// The settings screen; authored active and hidden, shown and hidden only through its canvas
  /// group.
  engine::Ref<UIPanel> settingsPanel;

  template <class V>
  void Reflect(V& v) {
    v("tapToStartButton", tapToStartButton);
    v("settingsButton", settingsButton);
    v("settingsPanel", settingsPanel);
  }

 protected:
  void Awake() override;
  void OnShowPanel() override;

 private:
  void TapToStart();
  /// Hides the settings panel when it is shown (IsShown turns true at the press, before its
  /// fade-in ends), shows it otherwise.
  void ShowSettingsPanel();
};

}  // namespace UI::Panels
