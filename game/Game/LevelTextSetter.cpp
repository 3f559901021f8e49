#include "game/Game/LevelTextSetter.h"

#include <string>

#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(LevelTextSetter, "LevelTextSetter");

void LevelTextSetter::Start() {
  if (GameManager* manager = GameManager::Instance()) {
    manager->OnGameStateChanged.Subscribe(this, &LevelTextSetter::OnGameStateChanged);
  } else {
    engine::Log::Error(name() + ": LevelTextSetter found no GameManager");
  }
}

// The label may go before the manager: it leaves the list rather than being skipped forever.
void LevelTextSetter::OnDestroy() {
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStateChanged.Unsubscribe(this, &LevelTextSetter::OnGameStateChanged);
}

void LevelTextSetter::OnGameStateChanged(GameState, GameState newState) {
  engine::Text* label = text.Get();
  if (!label) return;
  // The daily puzzle is played beside the levels: its label names it, not the saved level. A
  // replay shows the level replayed; otherwise (and once a won replay has ended) the saved level.
  const GameManager* manager = GameManager::Instance();
  const GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
  const LevelControllerSimple* levels = gameplay ? gameplay->levelController.Get() : nullptr;
  if (newState != GameState::Menu && levels && levels->IsPlayingDaily()) {
    label->text = "DAILY";
    return;
  }
  const int level = levels ? levels->PlayingLevel() : Save::LevelSaveData::GetLevel();
  label->text = "LEVEL " + std::to_string(level);
}
