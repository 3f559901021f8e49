/*
 * Sends the menu's buttons to the game manager, the settings panel and the level map, and keeps
 * the star and coin totals current. Both totals are written at every showing; after that Update
 * follows only the coins, comparing the counter with the amount last written so the label changes
 * only when the amount does.
 */
#include "game/UI/Panels/MenuPanel.h"

#include <string>

#include "game/Game/GameManager.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelStars.h"
#include "game/UI/CurrencyController.h"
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
  // The map and the totals came later than the menu: a menu without them still works.
  if (engine::Button* button = levelMapButton.Get())
    button->onClick.Subscribe(this, &MenuPanel::ShowLevelMap);
}

void MenuPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  RefreshTotals();
}

void MenuPanel::Update() {
  if (IsShown()) RefreshCoins();
}

void MenuPanel::RefreshTotals() {
  // The total is taken up to the saved level, and read only at a showing, not each frame.
  if (engine::Text* label = starsText.Get())
    label->text = std::to_string(Save::LevelStars::Total(Save::LevelSaveData::GetLevel()));
  // Forgets the amount last written, so RefreshCoins writes the label even if the coins have not
  // changed since the last showing.
  _coinsShown = -1;
  RefreshCoins();
}

void MenuPanel::RefreshCoins() {
  const UI::CurrencyController* counter = currency.Get();
  engine::Text* label = coinsText.Get();
  // Either reference may be unset, in which case the label keeps its authored text.
  if (!counter || !label || counter->Amount() == _coinsShown) return;
  _coinsShown = counter->Amount();
  label->text = std::to_string(_coinsShown);
}

void MenuPanel::ShowLevelMap() {
  if (UIPanel* map = levelMapPanel.Get()) map->ShowPanel();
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
  // IsShown decides the direction, so the same button opens and closes the panel, also in the
  // middle of a fade.
  if (settings->IsShown()) {
    settings->HidePanel(true);
  } else {
    settings->ShowPanel();
  }
}

}  // namespace UI::Panels
