#include "game/UI/Panels/SettingsPanel.h"

#include "game/Game/AudioSettings.h"
#include "game/Game/GameSounds.h"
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
  // The switches are optional: a settings screen without them keeps the stored values.
  if (engine::Button* button = soundButton.Get())
    button->onClick.Subscribe(this, &SettingsPanel::ToggleSound);
  if (engine::Button* button = musicButton.Get())
    button->onClick.Subscribe(this, &SettingsPanel::ToggleMusic);
}

void SettingsPanel::Start() {
  ShowSwitches();
}

void SettingsPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  ShowSwitches();
}

void SettingsPanel::ToggleSound() {
  const bool enabled = !AudioSettings::IsSoundEnabled();
  AudioSettings::SetSoundEnabled(enabled);
  // The click of this press came while the sound was still off: the player hears it come back.
  if (enabled) GameSounds::Play(GameSounds::Cue::Button);
  ShowSwitches();
}

void SettingsPanel::ToggleMusic() {
  AudioSettings::SetMusicEnabled(!AudioSettings::IsMusicEnabled());
  ShowSwitches();
}

void SettingsPanel::ShowSwitches() {
  ShowSwitch(soundButton.Get(), soundLabel.Get(), "SOUND", AudioSettings::IsSoundEnabled());
  ShowSwitch(musicButton.Get(), musicLabel.Get(), "MUSIC", AudioSettings::IsMusicEnabled());
}

void SettingsPanel::ShowSwitch(engine::Button* button, engine::Text* label, const std::string& name,
                               bool on) {
  if (label) label->text = name + (on ? " ON" : " OFF");
  if (!button) return;
  // The button tints its target graphic with normalColor: the switch colour goes there.
  button->normalColor = on ? switchOnColor : switchOffColor;
}

// The browser refuses anything but an http or https address (logging it) and never goes through
// a shell; a refused address, or one no browser could be started for, shows the built-in page.
void SettingsPanel::OpenPrivacyPolicy() {
  const std::string& address = engine::Config::Current().privacyPolicyUrl;
  if (!address.empty() && engine::Browser::OpenUrl(address)) return;
  if (UIPanel* page = privacyPanel.Get()) {
    page->ShowPanel();
  } else {
    engine::Log::Error(name() + ": SettingsPanel.privacyPanel is not set; the privacy policy cannot be shown");
  }
}

void SettingsPanel::Update() {
  if (!IsShown() || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (UIPanel* page = privacyPanel.Get(); page && page->IsShown()) {
    page->HidePanel(true);
  } else {
    Back();
  }
}

void SettingsPanel::Back() {
  HidePanel(true);
}

}  // namespace UI::Panels
