/*
 * Connects the two buttons of the fail screen to the game manager: Awake subscribes Pass and
 * Restart, and each looks the manager up at the click and does nothing when there is none.
 */
#include "game/UI/Panels/FinishFailPanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::FinishFailPanel, "FinishFailPanel");

namespace UI::Panels {

void FinishFailPanel::Awake() {
  // The buttons are checked separately, so a missing one is logged and the other still works.
  if (engine::Button* button = passButton.Get()) {
    button->onClick.Subscribe(this, &FinishFailPanel::Pass);
  } else {
    engine::Log::Error(name() + ": FinishFailPanel.passButton is not set");
  }
  if (engine::Button* button = restartButton.Get()) {
    button->onClick.Subscribe(this, &FinishFailPanel::Restart);
  } else {
    engine::Log::Error(name() + ": FinishFailPanel.restartButton is not set");
  }
}

void FinishFailPanel::Pass() {
  if (GameManager* manager = GameManager::Instance()) manager->ReturnMenu();
}

void FinishFailPanel::Restart() {
  if (GameManager* manager = GameManager::Instance()) manager->RestartGameplay();
}

}  // namespace UI::Panels
