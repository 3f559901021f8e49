/*
 * Fronts the saved progress: level calls pass on to LevelSaveData, while the coin count is read
 * and written here.
 */
#include "game/Game/PlayerPrefKeys.h"

#include <string>

#include "game/Game/LevelSaveData.h"
#include "engine/services/KeyValueStore.h"

int PlayerPrefKeys::GetLevel() {
  return Save::LevelSaveData::GetLevel();
}
void PlayerPrefKeys::SetLevel(int level) {
  Save::LevelSaveData::SetLevel(level);
}
int PlayerPrefKeys::IncreaseLevel() {
  return Save::LevelSaveData::IncreaseLevel();
}

int PlayerPrefKeys::GetCoin() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const std::string key(Coin);
  if (store.HasKey(key)) return store.GetInt(key, 0);
  // Writes the default back, so the key exists after the first read.
  store.SetInt(key, 0);
  return 0;
}

void PlayerPrefKeys::SetCoin(int coin) {
  engine::KeyValueStore::Default().SetInt(std::string(Coin), coin);
}

void PlayerPrefKeys::ResetGameData() {
  // Empties the whole default store, the best stars per level included.
  engine::KeyValueStore::Default().DeleteAll();
}
