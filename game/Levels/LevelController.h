#pragma once
// Chooses and builds levels from the catalogue of level records: first in the authored order of
// level ids, then (when random levels are on) drawn at random from the non-tutorial records.
// Each level is built by the RuntimeLevelCreator with a fresh runner beside it. The saved level
// number "Level" is shared with the rest of the game.

#include <string>
#include <string_view>
#include <vector>

#include "game/Levels/LevelData.h"
#include "game/Levels/LevelManager.h"
#include "game/Levels/RuntimeLevelCreator.h"
#include "game/Player/PlayerController.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class LevelController : public engine::Component {
 public:
  /// What PrepareNewLevel builds while debugMode is set.
  enum class LevelTestMode : int {
    ID = 0,        ///< the record with testLevelID
    Template = 1,  ///< the ready-made level testLevelTemplate
    ShowData = 2,  ///< nothing: logs the record that would be built
  };

  /// Level ids in play order, comma-separated; pieces that are not integers are skipped.
  std::string levelOrder;
  /// The runner instantiated with every level (a template).
  engine::Ref<PlayerController> playerControllerTemplate;
  engine::Ref<RuntimeLevelCreator> runtimeLevelCreator;
  /// The catalogue.
  std::vector<Game::LevelData> levelData;
  /// Draw random levels once the saved level passes the end of the order.
  bool isRandomActive = false;
  /// Enables the test modes; cleared before the first frame, so only code sets it later.
  bool debugMode = false;
  LevelTestMode levelTestMode = LevelTestMode::ID;
  /// The record built in mode ID.
  int testLevelID = 0;
  /// The level built in mode Template (a template whose root carries a LevelManager).
  engine::Ref<engine::GameObject> testLevelTemplate;
  /// Root of the level now built; empty when none is.
  engine::Ref<LevelManager> activeLevel;
  /// levelID of the active record; -1 for a level built from testLevelTemplate.
  int currentLevelID = 0;
  /// The saved level number as last read or written.
  int levelCount = 0;
  /// The record of the active level (a copy of the catalogue entry).
  Game::LevelData activeLevelData;
  /// The runner of the active level; empty when none is.
  engine::Ref<PlayerController> playerController;

  /// Destroys the current level and runner and builds the level at the current index with a new
  /// runner. With nothing to build (an empty list, a refused build) it logs why and leaves no
  /// level and no runner.
  void PrepareNewLevel();
  /// Advances the index (unless `retry`: the same level again) and the saved level number.
  void IncreaseLevel(bool retry = false);
  /// Steps the index and the saved level number back.
  void DecreaseLevel();

  /// The level ids of an order text: trimmed pieces between commas that read as signed 32-bit
  /// decimal integers, in order; other pieces are skipped.
  static std::vector<int> ParseLevelOrder(std::string_view text);

  // Read-only views of the run-time state.
  const std::vector<Game::LevelData>& OrderedLevelData() const { return orderedLevelData; }
  const std::vector<Game::LevelData>& LevelDataRandom() const { return levelDataRandom; }
  const std::vector<int>& LevelOrderIDs() const { return _levelOrderID; }
  /// Index into the random list (IsRandom) or the ordered list.
  int CurrentLevelIndex() const { return currentLevelIndex; }
  bool IsRandom() const { return _isRandom; }

  template <class V>
  void Reflect(V& v) {
    v("levelOrder", levelOrder);
    v("playerControllerTemplate", playerControllerTemplate);
    v("runtimeLevelCreator", runtimeLevelCreator);
    v("levelData", levelData);
    v("isRandomActive", isRandomActive);
    v("debugMode", debugMode);
    v("levelTestMode", levelTestMode);
    v("testLevelID", testLevelID);
    v("testLevelTemplate", testLevelTemplate);
  }

 protected:
  void Start() override;

 private:
  void GetLevelOrderIDs();
  void CreateLevelData();
  void CalculateCurrentLevelIndex();
  void CreateLevelRuntime();
  /// Runs the test mode; true when it finished the level itself.
  bool TestMode();
  LevelManager* FindLevel(int id);
  void DestroyLevel();
  /// Points the index at a random record, or at `index` of the ordered list (wrapped).
  void ChooseIndex(bool random, int index);
  /// Wires the runner and the level to each other.
  void Connect();
  /// Destroys the runner made for a level that was not built.
  void DropRunner();

  std::vector<Game::LevelData> orderedLevelData;
  std::vector<Game::LevelData> levelDataRandom;
  int currentLevelIndex = 0;
  bool _isRandom = false;
  std::vector<int> _levelOrderID;
};

CHARGELOT_ENUM_NAMES(LevelController::LevelTestMode, {LevelController::LevelTestMode::ID, "ID"},
                     {LevelController::LevelTestMode::Template, "Template"},
                     {LevelController::LevelTestMode::ShowData, "ShowData"});
