/*
 * Connects the retry button to the same GameManager call that the menu's start button makes, so
 * the manager alone decides what follows from the result; without a manager a click does nothing.
 */
#include "game/UI/Panels/NoConnectionPanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::NoConnectionPanel, "NoConnectionPanel");

namespace UI::Panels {

void NoConnectionPanel::Awake() {
  if (engine::Button* button = retryConnectionButton.Get()) {
    button->onClick.Subscribe(this, &NoConnectionPanel::RetryConnection);
  } else {
    engine::Log::Error(name() + ": NoConnectionPanel.retryConnectionButton is not set");
  }
}

void NoConnectionPanel::RetryConnection() {
  if (GameManager* manager = GameManager::Instance()) manager->CheckConnectionAndStartGameplay();
}

}  // namespace UI::Panels
