#pragma once
// The settings screen, opened and closed from the menu: the privacy-policy link and a back
// button that fades the panel out. The link opens the configured policy address in the browser,
// or the policy the game ships with (privacyPanel) when none is configured or it cannot be opened.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class SettingsPanel : public UIPanel {
 public:
  /// Opens the configured privacy-policy page in the system browser.
  engine::Ref<engine::Button> privacyPolicyButton;
  /// Hides this panel with a fade.
  engine::Ref<engine::Button> backButton;
  /// The built-in privacy policy screen.
  engine::Ref<UIPanel> privacyPanel;

  template <class V>
  void Reflect(V& v) {
    v("privacyPolicyButton", privacyPolicyButton);
    v("backButton", backButton);
    v("privacyPanel", privacyPanel);
  }

 protected:
  void Awake() override;
  /// Escape (the back key of a phone) closes the privacy screen when it is open, else this panel
  /// as its back button does.
  void Update() override;

 private:
  void OpenPrivacyPolicy();
  void Back();
};

}  // namespace UI::Panels
