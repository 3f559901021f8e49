#include "game/UI/Panels/MenuPanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::MenuPanel, "MenuPanel");

namespace UI::Panels {

void MenuPanel::Awake() {
  if (engine::Button* button = tapToStartButton.Get()) {
    button->onClick.Subscribe(this, &MenuPanel::TapToStart);
  } else {
    engine::Log::Error(name() + ": MenuPanel.tapToStartButton is not set");
  }
  if (engine::Button* button = settingsButton.Get()) {
    button->onClick.Subscribe(this, &MenuPanel::ShowSettingsPanel);
  } else {
    engine::Log::Error(name() + ": MenuPanel.settingsButton is not set");
  }
}

void MenuPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
}

void MenuPanel::TapToStart() {
  if (GameManager* manager = GameManager::Instance()) manager->CheckConnectionAndStartGameplay();
}

void MenuPanel::ShowSettingsPanel() {
  UIPanel* settings = settingsPanel.Get();
  if (!settings) {
    engine::Log::Error(name() + ": MenuPanel.settingsPanel is not set");
    return;
  }
  if (settings->IsShown()) {
    settings->HidePanel(true);
  } else {
    settings->ShowPanel();
  }
}

}  // namespace UI::Panels
