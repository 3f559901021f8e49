#pragma once
// The settings screen, opened and closed from the menu: the Sound and Music switches, the
// privacy-policy link and a back button that fades the panel out. The link opens the
// configured policy address in the browser, or the policy the game ships with (privacyPanel)
// when none is configured or it cannot be opened.

#include <string>

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI::Panels {

class SettingsPanel : public UIPanel {
 public:
  /// Opens the configured privacy-policy page in the system browser.
  engine::Ref<engine::Button> privacyPolicyButton;
  /// Hides this panel with a fade.
  engine::Ref<engine::Button> backButton;
  /// The built-in privacy policy screen.
  engine::Ref<UIPanel> privacyPanel;
  /// Turns the sound effects on and off (remembered across runs).
  engine::Ref<engine::Button> soundButton;
  /// Turns the music on and off (remembered across runs).
  engine::Ref<engine::Button> musicButton;
  /// The switches' labels: "SOUND ON" / "SOUND OFF", "MUSIC ON" / "MUSIC OFF".
  engine::Ref<engine::Text> soundLabel;
  engine::Ref<engine::Text> musicLabel;
  /// A switch's colour while on and while off.
  engine::Rgba switchOnColor{0.357f, 0.486f, 0.98f, 1.0f};
  engine::Rgba switchOffColor{0.6f, 0.63f, 0.7f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("privacyPolicyButton", privacyPolicyButton);
    v("backButton", backButton);
    v("privacyPanel", privacyPanel);
    v("soundButton", soundButton);
    v("musicButton", musicButton);
    v("soundLabel", soundLabel);
    v("musicLabel", musicLabel);
    v("switchOnColor", switchOnColor);
    v("switchOffColor", switchOffColor);
  }

 protected:
  void Awake() override;
  /// Shows the switches as stored, before the first frame and whenever the panel is shown.
  void Start() override;
  void OnShowPanel() override;
  /// Escape (the back key of a phone) closes the privacy screen when it is open, else this panel
  /// as its back button does.
  void Update() override;

 private:
  void OpenPrivacyPolicy();
  void Back();
  void ToggleSound();
  void ToggleMusic();
  /// Shows both switches as stored.
  void ShowSwitches();
  void ShowSwitch(engine::Button* button, engine::Text* label, const std::string& name, bool on);
};

}  // namespace UI::Panels
