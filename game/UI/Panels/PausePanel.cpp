/*
 * Forwards the three buttons of the pause card to the game manager, which carries out the state
 * changes. Each showing asks the manager whether a restart is still possible and enables Restart
 * and Menu to match, while Resume is left as it is.
 */
#include "game/UI/Panels/PausePanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::PausePanel, "PausePanel");

namespace UI::Panels {

void PausePanel::Awake() {
  isFaded = false;
  struct Wiring {
    // A reference to the panel's own field, so the table copies no button reference and lives only
    // as long as Awake.
    engine::Ref<engine::Button>& button;
    void (PausePanel::*handler)();
    const char* field;
  };
  const Wiring wiring[] = {{resumeButton, &PausePanel::Resume, "resumeButton"},
                           {restartButton, &PausePanel::Restart, "restartButton"},
                           {menuButton, &PausePanel::Menu, "menuButton"}};
  // A missing button is logged by its field name and the loop goes on, so the other buttons still
  // work.
  for (const Wiring& w : wiring) {
    if (engine::Button* button = w.button.Get()) {
      button->onClick.Subscribe(this, w.handler);
    } else {
      engine::Log::Error(name() + ": PausePanel." + w.field + " is not set");
    }
  }
}

void PausePanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  const GameManager* manager = GameManager::Instance();
  // Without a manager this is false and both buttons are turned off. The answer is taken once per
  // showing and not refreshed while the card is up.
  const bool undecided = manager && manager->CanRestart();
  if (engine::Button* button = restartButton.Get()) button->interactable = undecided;
  if (engine::Button* button = menuButton.Get()) button->interactable = undecided;
}

void PausePanel::Resume() {
  if (GameManager* manager = GameManager::Instance()) manager->Resume();
}

void PausePanel::Restart() {
  if (GameManager* manager = GameManager::Instance()) manager->RestartGameplay();
}

void PausePanel::Menu() {
  if (GameManager* manager = GameManager::Instance()) manager->QuitToMenu();
}

}  // namespace UI::Panels
