#include "game/Game/LevelSaveData.h"

#include <algorithm>
#include <string>

#include "engine/services/KeyValueStore.h"

namespace Save {

int LevelSaveData::GetLevel() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const std::string key(Level);
  if (store.HasKey(key)) return store.GetInt(key, 1);
  store.SetInt(key, 1);
  return 1;
}

void LevelSaveData::SetLevel(int level) {
  engine::KeyValueStore::Default().SetInt(std::string(Level), level);
}

int LevelSaveData::IncreaseLevel() {
  const int level = GetLevel() + 1;
  SetLevel(level);
  return level;
}

int LevelSaveData::DecreaseLevel() {
  const int level = std::max(GetLevel() - 1, 1);
  SetLevel(level);
  return level;
}

}  // namespace Save
