#include "game/UI/Panels/SettingsPanel.h"

#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/services/Browser.h"
#include "engine/services/Config.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::SettingsPanel, "SettingsPanel");

namespace UI::Panels {

void SettingsPanel::Awake() {
  if (engine::Button* button = privacyPolicyButton.Get()) {
    button->onClick.Subscribe(this, &SettingsPanel::OpenPrivacyPolicy);
  } else {
    engine::Log::Error(name() + ": SettingsPanel.privacyPolicyButton is not set");
  }
  if (engine::Button* button = backButton.Get()) {
    button->onClick.Subscribe(this, &SettingsPanel::Back);
  } else {
    engine::Log::Error(name() + ": SettingsPanel.backButton is not set");
  }
}

// The browser refuses anything but an http or https address and never goes through a shell.
void SettingsPanel::OpenPrivacyPolicy() {
  engine::Browser::OpenUrl(engine::Config::Current().privacyPolicyUrl);
}

void SettingsPanel::Update() {
  if (IsShown() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

void SettingsPanel::Back() {
  HidePanel(true);
}

}  // namespace UI::Panels
