/*
 * Chooses the level template to build next and swaps the built instance. The index follows the
 * saved level, or the replayed one during a replay, and a daily template takes precedence over
 * both. Starting or ending a replay or the daily puzzle changes only that choice; the instance in
 * the scene stays until PrepareNewLevel acts on it.
 */
#include "game/Game/LevelControllerSimple.h"

#include "game/Game/LevelSaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(LevelControllerSimple, "LevelControllerSimple");

void LevelControllerSimple::Start() {
  const int level = Save::LevelSaveData::GetLevel();
  const int count = static_cast<int>(levels.size());
  if (count == 0) {
    engine::Log::Error(name() + ": LevelControllerSimple.levels is empty: there is no level to build");
    return;
  }
  currentIndex = IndexOf(level);
}

// With 5 templates, level 5 maps to index 0 and level 7 to index 2. An empty list gives 0, which
// PrepareNewLevel then reports as having no entry.
int LevelControllerSimple::IndexOf(int level) const {
  const int count = static_cast<int>(levels.size());
  // Level n builds template n mod N (the signed remainder), not n - 1.
  return count > 0 ? level % count : 0;
}

void LevelControllerSimple::IncreaseLevel() {
  // The daily puzzle is played beside the list: winning it moves nothing.
  if (IsPlayingDaily()) return;
  if (IsReplay()) {
    // A won replay moves nothing forward: the player goes on from the level already reached.
    EndReplay();
    return;
  }
  const int count = static_cast<int>(levels.size());
  // Moves in step with the saved level below: with 5 templates, level 9 at index 4 becomes level
  // 10 at index 0, the same index IndexOf gives.
  if (count > 0) currentIndex = (currentIndex + 1) % count;
  Save::LevelSaveData::IncreaseLevel();
}

void LevelControllerSimple::DecreaseLevel() {
  EndReplay();
  if (currentIndex > 0) currentIndex -= 1;
  Save::LevelSaveData::DecreaseLevel();
}

bool LevelControllerSimple::StartReplay(int level) {
  if (level < 1 || level >= Save::LevelSaveData::GetLevel()) return false;
  // A daily template still set would win over the index in PrepareNewLevel, and the replay would
  // not be built.
  EndDaily();
  _replayLevel = level;
  currentIndex = IndexOf(level);
  return true;
}

void LevelControllerSimple::EndReplay() {
  if (!IsReplay()) return;
  _replayLevel = 0;
  currentIndex = IndexOf(Save::LevelSaveData::GetLevel());
}

int LevelControllerSimple::PlayingLevel() const {
  return IsReplay() ? _replayLevel : Save::LevelSaveData::GetLevel();
}

void LevelControllerSimple::PlayDaily(engine::GameObject& dailyTemplate) {
  // One borrowed attempt at a time: a replay in progress ends first.
  EndReplay();
  _dailyLevel = &dailyTemplate;
}

void LevelControllerSimple::EndDaily() { _dailyLevel.Reset(); }

void LevelControllerSimple::PrepareNewLevel() {
  if (engine::GameObject* old = currentLevel.Get()) engine::Destroy(*old);
  // The returns below can leave without a new instance, and the reference must not keep naming the
  // old one.
  currentLevel.Reset();
  // Reset here and not in EndDaily, because the flag describes the built instance: a daily level
  // still in the scene counts as daily until it is replaced.
  _playingDaily = false;
  if (const engine::GameObject* daily = _dailyLevel.Get()) {
    currentLevel = &scene().Instantiate(*daily, &transform(), false);
    _playingDaily = true;
    return;
  }
  if (currentIndex < 0 || currentIndex >= static_cast<int>(levels.size())) {
    engine::Log::Error(name() + ": LevelControllerSimple.levels has no entry " +
                       std::to_string(currentIndex));
    return;
  }
  const engine::GameObject* level = levels[static_cast<size_t>(currentIndex)].Get();
  if (!level) {
    engine::Log::Error(name() + ": LevelControllerSimple.levels[" + std::to_string(currentIndex) +
                       "] is not set");
    return;
  }
  currentLevel = &scene().Instantiate(*level, &transform(), false);
}
