/*
 * Carries one attempt at the day's generated level from the menu button to the saved result. A
 * press makes the template or reuses it, hands it to the level list, has the level built and
 * starts gameplay one frame later. The finish event then records the outcome under the day the
 * attempt began on and takes the list out of its daily slot. The status line is worked out afresh
 * from the store at start, after a recorded attempt and on each return to the menu.
 */
#include "game/Game/DailyPuzzleController.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"
#include "game/Cables/InteractionController.h"
#include "game/Cars/CarStageController.h"
#include "game/Game/DailySaveData.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Levels/LevelGenerator.h"

CHARGELOT_COMPONENT(DailyPuzzleController, "DailyPuzzleController");

using Game::DailyPuzzle;

void DailyPuzzleController::Start() {
  if (engine::Button* button = dailyButton.Get())
    button->onClick.Subscribe(this, &DailyPuzzleController::PlayToday);
  else
    engine::Log::Error(name() + ": DailyPuzzleController.dailyButton is not set");
  if (!levelController.Get())
    engine::Log::Error(name() + ": DailyPuzzleController.levelController is not set");
  if (GameplayController* gc = gameplayController.Get())
    gc->OnGameplayFinished.Subscribe(this, &DailyPuzzleController::OnGameplayFinished);
  else
    engine::Log::Error(name() + ": DailyPuzzleController.gameplayController is not set");
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStateChanged.Subscribe(this, &DailyPuzzleController::OnGameStateChanged);
  // The parse here only serves the error message. Day() parses the string again on every call and
  // falls back to today by itself, so nothing is stored from this check.
  if (!dateOverride.empty()) {
    DailyPuzzle::Date parsed;
    if (!DailyPuzzle::Parse(dateOverride, parsed))
      engine::Log::Error(name() + ": DailyPuzzleController.dateOverride \"" + dateOverride +
                         "\" is not a date (YYYY-MM-DD): today's puzzle is played");
  }
  Refresh();
}

void DailyPuzzleController::OnDestroy() {
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStateChanged.Unsubscribe(this, &DailyPuzzleController::OnGameStateChanged);
  if (GameplayController* gc = gameplayController.Get())
    gc->OnGameplayFinished.Unsubscribe(this, &DailyPuzzleController::OnGameplayFinished);
  // The template belongs to this component and not to the level list, so it goes when the
  // component goes.
  if (engine::GameObject* t = _template.Get()) engine::Destroy(*t);
}

// Worked out on every call, so the answer can change at midnight while the game runs. An action
// that needs one fixed day must call it once and keep the result, as PlayToday does.
DailyPuzzle::Date DailyPuzzleController::Day() const {
  DailyPuzzle::Date day;
  if (!dateOverride.empty() && DailyPuzzle::Parse(dateOverride, day)) return day;
  return DailyPuzzle::Today();
}

bool DailyPuzzleController::MakeLevel(const DailyPuzzle::Date& day) {
  // Both parts are needed: after a failed attempt to make a level _templateDay still holds the
  // earlier day, but _template is empty, so the next press tries again. A second press on the same
  // day skips the generator.
  if (_template.Get() && _templateDay == day) return true;
  // Yesterday's level goes at the end of the frame (nothing plays it: the list builds its own
  // level once an attempt ends).
  if (engine::GameObject* old = _template.Get()) engine::Destroy(*old);
  // Emptied before generating, so a failure below can't leave the old day's template in place to
  // be played.
  _template.Reset();
  GameManager* manager = GameManager::Instance();
  const InteractionController* interaction = scene().FindObjectOfType<InteractionController>(true);
  Game::LevelGenerator generator(scene(), manager, interaction);
  const auto t0 = std::chrono::steady_clock::now();
  const Game::LevelGenerator::Result made = generator.Generate(
      DailyPuzzle::Seed(day), DailyPuzzle::TargetDifficulty(day), DailyPuzzle::LevelName(day));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
  if (!made.ok || !made.root) {
    engine::Log::Error("daily puzzle: no level could be made for " + DailyPuzzle::Key(day));
    return false;
  }
  _template = made.root;
  _templateDay = day;
  _difficulty = made.difficulty;
  engine::Log::Info("daily puzzle " + DailyPuzzle::Key(day) + ": difficulty " +
                    Game::LevelDifficulty::Format(made.difficulty.tenths) + " (target " +
                    Game::LevelDifficulty::Format(DailyPuzzle::TargetDifficulty(day)) + "), " +
                    std::to_string(made.tries) + " candidates, " + std::to_string(made.discarded) +
                    " discarded, made and proven in " + std::to_string(ms.count()) + " ms");
  return true;
}

void DailyPuzzleController::PlayToday() {
  GameManager* manager = GameManager::Instance();
  LevelControllerSimple* levels = levelController.Get();
  GameplayController* gc = gameplayController.Get();
  if (!manager || !levels || !gc || manager->CurrentGameState() != GameState::Menu) return;
  // A second press before gameplay has started would build the level again under a start that
  // is already on its way, and the new level's lots would miss it.
  if (_starting) return;
  // One reading of the day serves both the template and the attempt. When no level can be made the
  // method leaves here, before the level list or the attempt has been touched.
  const DailyPuzzle::Date day = Day();
  if (!MakeLevel(day)) return;
  // The list must hold the daily template before NextLevel builds, or it would build a level of
  // its own.
  levels->PlayDaily(*_template);
  // The result is saved under this day, so an attempt begun at 23:59 and finished after midnight
  // still counts for the day it began.
  _attemptDay = day;
  _attemptOpen = true;
  gc->NextLevel();
  _starting = true;
  StartCoroutine(StartWhenLevelReady());
}

// The level just built starts on the next frame (its lots listen for the start of gameplay
// from then on); gameplay starts after that, if the game is still in the menu.
engine::Routine DailyPuzzleController::StartWhenLevelReady() {
  co_await engine::NextFrame{};
  // Cleared before the state check, so the button works again even when the game has left the menu
  // meanwhile and gameplay does not start.
  _starting = false;
  GameManager* manager = GameManager::Instance();
  if (manager && manager->CurrentGameState() == GameState::Menu) manager->CheckConnectionAndStartGameplay();
}

void DailyPuzzleController::OnGameplayFinished(bool success) {
  LevelControllerSimple* levels = levelController.Get();
  // Every finish in the game arrives here, so those of ordinary levels are dropped by the
  // IsPlayingDaily test.
  if (!levels || !levels->IsPlayingDaily() || !_attemptOpen) return;
  _attemptOpen = false;  // a second finish of the same attempt changes nothing
  int charged = 0;
  int cars = 0;
  // The counts come from the level just played, so they are read before EndDaily. Without a level
  // or a stage both stay 0; RecordAttempt then still counts the day as played but keeps no best,
  // since it wants at least one car.
  if (engine::GameObject* level = levels->currentLevel.Get()) {
    if (const CarStageController* stage = level->GetComponentInChildren<CarStageController>(true)) {
      charged = stage->chargedCarCount;
      cars = stage->totalCar;
    }
  }
  Save::DailySaveData::RecordAttempt(_attemptDay, success, charged, cars);
  // Back in the menu, the list's level is built again.
  levels->EndDaily();
  Refresh();
}

void DailyPuzzleController::OnGameStateChanged(GameState, GameState newState) {
  // The date may have changed since the line was last written, which alters both the best shown
  // and the streak.
  if (newState == GameState::Menu) Refresh();
}

// With 5 of 6 cars charged and a streak of 3 the line reads "TODAY 5/6 CHARGED  ·  STREAK 3". A
// day played but not won has no best, so it keeps the invitation and adds the streak; a streak of
// 0 is left out.
std::string DailyPuzzleController::StatusText() const {
  const DailyPuzzle::Date day = Day();
  const int streak = Save::DailySaveData::Streak(day);
  int charged = 0;
  int cars = 0;
  std::string text;
  if (Save::DailySaveData::GetBest(day, charged, cars))
    text = "TODAY " + std::to_string(charged) + "/" + std::to_string(cars) + " CHARGED";
  else
    text = "A NEW PUZZLE EVERY DAY";
  if (streak > 0) text += "  ·  STREAK " + std::to_string(streak);
  return text;
}

void DailyPuzzleController::Refresh() {
  if (engine::Text* label = dailyText.Get()) label->text = StatusText();
}
