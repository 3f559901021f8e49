#pragma once
// The daily puzzle in the game: the menu's Daily button plays today's level, generated from the
// local date (LevelGenerator, proven winnable before it is built) and played through the level
// list's daily slot, so the saved "Level" never moves. When an attempt ends, the day counts as
// played and a win's cars charged are kept as the day's best (DailySaveData); the menu's status
// line shows today's best and the streak of days played.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game/GameState.h"
#include "game/Levels/DailyPuzzle.h"
#include "game/Levels/LevelDifficulty.h"

class GameplayController;
class LevelControllerSimple;

class DailyPuzzleController : public engine::Component {
 public:
  engine::Ref<GameplayController> gameplayController;
  engine::Ref<LevelControllerSimple> levelController;
  /// The menu's Daily button: plays today's puzzle.
  engine::Ref<engine::Button> dailyButton;
  /// The menu's status line: today's best and the streak.
  engine::Ref<engine::Text> dailyText;
  /// "YYYY-MM-DD" plays that day's puzzle instead of today's (tests, the bot); empty: today.
  std::string dateOverride;

  /// The day whose puzzle the button plays.
  Game::DailyPuzzle::Date Day() const;
  /// From the menu: builds the day's puzzle (made once per day) and starts it through the
  /// connectivity gate once the level has had its first frame. Anywhere else: nothing.
  void PlayToday();
  /// The estimate of the day's puzzle once it has been made (0 before).
  int DifficultyTenths() const { return _difficulty.tenths; }
  /// The status line's text for the day as it stands.
  std::string StatusText() const;

  template <class V>
  void Reflect(V& v) {
    v("gameplayController", gameplayController);
    v("levelController", levelController);
    v("dailyButton", dailyButton);
    v("dailyText", dailyText);
    v("dateOverride", dateOverride);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStateChanged(GameState oldState, GameState newState);
  void OnGameplayFinished(bool success);
  void Refresh();
  /// Makes the day's level unless it is made already; false when none could be made.
  bool MakeLevel(const Game::DailyPuzzle::Date& day);
  engine::Routine StartWhenLevelReady();

  /// The made level's template and its day.
  engine::Ref<engine::GameObject> _template;
  Game::DailyPuzzle::Date _templateDay;
  Game::LevelDifficulty _difficulty{};
  /// The day of the attempt under way, and whether its end is recorded yet.
  Game::DailyPuzzle::Date _attemptDay;
  bool _attemptOpen = false;
  /// The level is built and gameplay starts on the next frame.
  bool _starting = false;
};
