#include "game/UI/Panels/GameplayPanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::GameplayPanel, "GameplayPanel");

namespace UI::Panels {

void GameplayPanel::Awake() {
  // A screen without its button still pauses with Escape; code-built screens may leave it out.
  if (engine::Button* button = pauseButton.Get()) button->onClick.Subscribe(this, &GameplayPanel::Pause);
}

void GameplayPanel::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::Gameplay) return;
  // One place answers the key, so a single press never pauses and resumes in one frame.
  if (manager->IsPaused()) {
    manager->Resume();
  } else {
    manager->Pause();
  }
}

void GameplayPanel::Pause() {
  if (GameManager* manager = GameManager::Instance()) manager->Pause();
}

}  // namespace UI::Panels
