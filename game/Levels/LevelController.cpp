/*
 * Turns the level catalogue into two lists at Start, the ordered one and the random one, and keeps
 * one index that points into whichever of them _isRandom selects. Going a level up or down moves
 * only that index and the saved number; nothing is built until PrepareNewLevel removes the old
 * level and runner and makes the new pair. Both lists hold copies of the catalogue records, so a
 * later change to levelData does not reach them until CreateLevelData runs again. The runner and
 * the level are wired to each other last, when both exist.
 */
#include "game/Levels/LevelController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "game/Game/LevelSaveData.h"
#include "game/Levels/ResourceAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(LevelController, "LevelController");

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A whole piece as a signed decimal 32-bit integer, with an optional '+' or '-'.
bool ParseInt(std::string_view piece, int& out) {
  // std::from_chars accepts a leading '-' but no '+', so the plus is removed by hand. The check
  // after it refuses "+-5", which would otherwise read as -5.
  if (!piece.empty() && piece.front() == '+') {
    piece.remove_prefix(1);
    if (!piece.empty() && (piece.front() == '-' || piece.front() == '+')) return false;
  }
  if (piece.empty()) return false;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Refuses a piece with anything left after the digits, such as "12a", and one that overflows,
  // such as "2147483648"; out then keeps its old value.
  if (error != std::errc() || end != piece.data() + piece.size()) return false;
  out = value;
  return true;
}

std::string Describe(const Game::LevelData& record) {
  return "level record " + engine::ToString(record.levelID) + " (stages \"" + record.stageIDs + "\"" +
         (record.isTutorial ? ", tutorial" : "") + ")";
}

}  // namespace

// For example "3, x,,+7" gives {3, 7}, as "x" and the empty piece fail ParseInt. Repeated ids are
// kept, so a level can appear more than once in the order.
std::vector<int> LevelController::ParseLevelOrder(std::string_view text) {
  std::vector<int> ids;
  text = Trim(text);
  for (;;) {
    const size_t comma = text.find(',');
    int id = 0;
    // Without a further comma, comma is npos and substr takes the whole rest, so the last piece is
    // parsed before the loop returns.
    if (ParseInt(Trim(text.substr(0, comma)), id)) ids.push_back(id);
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

// The order of the calls matters: CreateLevelData looks up the ids that GetLevelOrderIDs has
// parsed, and the index can only be chosen once the size of the lists is known.
void LevelController::Start() {
  GetLevelOrderIDs();
  CreateLevelData();
  debugMode = false;
  CalculateCurrentLevelIndex();
}

void LevelController::GetLevelOrderIDs() {
  _levelOrderID = ParseLevelOrder(levelOrder);
}

void LevelController::CreateLevelData() {
  levelDataRandom.clear();
  for (const Game::LevelData& record : levelData)
    if (!record.isTutorial) levelDataRandom.push_back(record);
  orderedLevelData.clear();
  for (const int id : _levelOrderID) {
    // If two records share an id, the first in the catalogue is taken. Tutorials are found here
    // too, unlike in the random list.
    const auto it = std::find_if(levelData.begin(), levelData.end(),
                                 [id](const Game::LevelData& record) { return record.levelID == id; });
    if (it == levelData.end()) {
      engine::Log::Error(engine::Format("Invalid level id: {0}", {engine::ToString(id)}));
      // An unknown id leaves no gap, so the levels after it move up: with the order 1,9,2 and no
      // record 9, level 2 sits at index 1.
      continue;
    }
    orderedLevelData.push_back(*it);
  }
}

// Sets the list and the index together, since an index means nothing without its list. With 5
// ordered levels, index 7 becomes 2, so the order starts again after its last level.
void LevelController::ChooseIndex(bool random, int index) {
  _isRandom = random;
  if (random) {
    currentLevelIndex = engine::Random::Range(0, static_cast<int>(levelDataRandom.size()));
  } else {
    const int count = static_cast<int>(orderedLevelData.size());
    // The remainder of signed division, as the saved level is never below 1; an empty list keeps 0.
    currentLevelIndex = count > 0 ? index % count : 0;
  }
}

// The saved level counts from 1 and the index from 0. With 5 ordered levels and random levels off,
// saved level 7 asks for index 6, which wraps to 1.
void LevelController::CalculateCurrentLevelIndex() {
  levelCount = Save::LevelSaveData::GetLevel();
  ChooseIndex(isRandomActive && levelCount >= static_cast<int>(orderedLevelData.size()), levelCount - 1);
}

// A retry leaves the list and the index alone, so the next PrepareNewLevel builds the same record,
// while the saved number still goes up.
void LevelController::IncreaseLevel(bool retry) {
  if (!retry) {
    // levelCount is still the number of the level just played.
    ChooseIndex(isRandomActive && levelCount >= static_cast<int>(orderedLevelData.size()),
                currentLevelIndex + 1);
  }
  levelCount = Save::LevelSaveData::IncreaseLevel();
}

void LevelController::DecreaseLevel() {
  // Stops at the first level instead of wrapping round to the last. If a random level is drawn
  // below, this value is overwritten.
  currentLevelIndex = std::max(currentLevelIndex - 1, 0);
  if (levelCount < static_cast<int>(orderedLevelData.size())) {
    _isRandom = false;
  } else {
    // Unlike the other two, this step does not ask whether random levels are on.
    ChooseIndex(true, 0);
  }
  levelCount = Save::LevelSaveData::DecreaseLevel();
}

void LevelController::PrepareNewLevel() {
  DestroyLevel();
  CreateLevelRuntime();
}

void LevelController::DestroyLevel() {
  if (LevelManager* level = activeLevel.Get()) scene().Destroy(level->gameObject());
  if (PlayerController* player = playerController.Get()) scene().Destroy(player->gameObject());
  // Both references must be empty before the next build, because CreateLevelRuntime and DropRunner
  // take what they find in them as belonging to the new level.
  activeLevel.Reset();
  playerController.Reset();
  ResourceAssets::Of(scene()).UnloadUnusedAssets();
}

void LevelController::CreateLevelRuntime() {
  const std::vector<Game::LevelData>& list = _isRandom ? levelDataRandom : orderedLevelData;
  const bool hasRecord = currentLevelIndex >= 0 && currentLevelIndex < static_cast<int>(list.size());
  // Debug mode may go on without a record, since its modes find their level by other means. This
  // return and the one for ShowData come before the runner is made, so they have nothing to undo.
  if (!debugMode && !hasRecord) {
    std::string why = _isRandom ? "the random level list is empty (the catalogue has no non-tutorial record)"
                                : "the ordered level list is empty (levelOrder \"" + levelOrder +
                                      "\" names no record of the catalogue)";
    if (levelData.empty()) why = "the level catalogue is empty";
    engine::Log::Error(name() + ": no level to build: " + why);
    return;
  }
  if (debugMode && levelTestMode == LevelTestMode::ShowData) {
    engine::Log::Info(
        name() + ": test mode ShowData builds no level; " +
        (hasRecord ? "next: " + Describe(list[currentLevelIndex]) : std::string("no record at the index")) +
        ", catalogue of " + engine::ToString(static_cast<int>(levelData.size())) + " records");
    return;
  }

  if (PlayerController* runner = playerControllerTemplate.Get()) {
    playerController = &scene().Instantiate(*runner);
  } else {
    engine::Log::Error(name() +
                       ": LevelController.playerControllerTemplate is not set; the level has no runner");
  }
  if (hasRecord) activeLevelData = list[currentLevelIndex];

  LevelManager* built = nullptr;
  if (!debugMode) {
    if (RuntimeLevelCreator* creator = runtimeLevelCreator.Get()) {
      built = creator->CreateLevel(activeLevelData);
    } else {
      engine::Log::Error(name() + ": LevelController.runtimeLevelCreator is not set");
    }
  } else if (TestMode()) {
    return;
  } else {
    // Mode ID leaves its result in activeLevel, which is empty when FindLevel built nothing.
    built = activeLevel.Get();
  }
  // The runner was instantiated before the level, so it has to be removed again when the build
  // gives no level.
  if (!built) {
    DropRunner();
    return;
  }
  activeLevel = built;
  currentLevelID = activeLevelData.levelID;
  Connect();
}

// Mode ID returns false although it has already built, so that the caller finishes the level as
// usual. Mode Template returns true because its level has no record and must keep the id -1, which
// the caller would overwrite.
bool LevelController::TestMode() {
  switch (levelTestMode) {
    case LevelTestMode::ID:
      activeLevel = FindLevel(testLevelID);
      return false;
    case LevelTestMode::Template: {
      const engine::GameObject* level = testLevelTemplate.Get();
      const LevelManager* record = level ? level->GetComponent<LevelManager>() : nullptr;
      if (!record) {
        engine::Log::Error(name() +
                           ": test mode Template needs testLevelTemplate with a LevelManager on its root");
        DropRunner();
        return true;
      }
      activeLevel = &scene().Instantiate(*record, &transform());
      currentLevelID = -1;
      Connect();
      return true;
    }
    case LevelTestMode::ShowData:
      break;
  }
  return false;
}

LevelManager* LevelController::FindLevel(int id) {
  if (levelData.empty()) {
    engine::Log::Error(name() + ": test mode ID: the level catalogue is empty");
    return nullptr;
  }
  const auto it = std::find_if(levelData.begin(), levelData.end(),
                               [id](const Game::LevelData& record) { return record.levelID == id; });
  if (it == levelData.end()) {
    engine::Log::Warning(name() + ": test mode ID: no level record " + engine::ToString(id) +
                         "; building the first record of the catalogue");
  }
  // Set before the build because CreateLevel takes this copy, and the caller later reads
  // currentLevelID from it. After the fallback that is the id of the first record, not
  // testLevelID.
  activeLevelData = it == levelData.end() ? levelData.front() : *it;
  RuntimeLevelCreator* creator = runtimeLevelCreator.Get();
  if (!creator) {
    engine::Log::Error(name() + ": LevelController.runtimeLevelCreator is not set");
    return nullptr;
  }
  return creator->CreateLevel(activeLevelData);
}

void LevelController::Connect() {
  LevelManager* level = activeLevel.Get();
  PlayerController* runner = playerController.Get();
  // A level can exist without a runner when the runner template is not set; it is then left
  // unwired.
  if (!level || !runner) return;
  runner->SetSplineList(level->splineList);
  level->SetPlayer(runner);
}

void LevelController::DropRunner() {
  if (PlayerController* runner = playerController.Get()) scene().Destroy(runner->gameObject());
  playerController.Reset();
  activeLevel.Reset();
}
