#include "game/Game/LevelSaveData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

namespace Save {
namespace {

// A saved level below 1 (a hand-edited store) is played as level 1. The store keeps what it holds
// until the next won level writes over it; the log says so once for each such value.
int Playable(int stored) {
  static int reported = 1;
  if (stored >= 1) return stored;
  if (stored != reported) {
    engine::Log::Warning(engine::Format(
        "Saved level {0} is not a level: level 1 is played, and the saved value stays until a level is won",
        {engine::ToString(stored)}));
    reported = stored;
  }
  return 1;
}

}  // namespace

int LevelSaveData::GetLevel() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const std::string key(Level);
  if (store.HasKey(key)) return Playable(store.GetInt(key, 1));
  store.SetInt(key, 1);
  return 1;
}

void LevelSaveData::SetLevel(int level) {
  engine::KeyValueStore::Default().SetInt(std::string(Level), level);
}

int LevelSaveData::IncreaseLevel() {
  const int current = GetLevel();
  if (current == std::numeric_limits<int>::max()) {
    // One more would wrap round to the most negative number; the top level is replayed instead.
    static bool reported = false;
    if (!reported)
      engine::Log::Warning(engine::Format("Level {0} is the highest level that can be saved; it stays",
                                          {engine::ToString(current)}));
    reported = true;
    return current;
  }
  SetLevel(current + 1);
  return current + 1;
}

int LevelSaveData::DecreaseLevel() {
  const int level = std::max(GetLevel() - 1, 1);
  SetLevel(level);
  return level;
}

}  // namespace Save
