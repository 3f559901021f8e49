/*
 * Turns the cars missed in a win into stars and keeps the best per level in the key-value store,
 * where Record writes only a higher count and Total adds the bests up.
 */
#include "game/Game/LevelStars.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

namespace Save {

std::string LevelStars::Key(int level) {
  return std::string(KeyPrefix) + std::to_string(level);
}

int LevelStars::ForResult(int carsCharged, int carsTotal) {
  // Charging 4 of 5 cars misses one and earns 2 stars; a charged count above the total is held at
  // 0 missed.
  const int missed = std::max(carsTotal - carsCharged, 0);
  if (missed == 0) return 3;
  return missed == 1 ? 2 : 1;
}

int LevelStars::GetBest(int level) {
  const engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const std::string key = Key(level);
  if (!store.HasKey(key)) return 0;
  const int stars = store.GetInt(key, 0);
  if (stars < 0 || stars > MaxStars) {
    engine::Log::Error("saved progress: \"" + key + "\" holds " + std::to_string(stars) +
                       ", not 0 to 3 stars; read as 0");
    return 0;
  }
  return stars;
}

int LevelStars::Record(int level, int stars) {
  const int earned = std::clamp(stars, 1, MaxStars);
  const int best = GetBest(level);
  // A stored value out of range reads as 0, so the earned stars replace it.
  if (earned <= best) return best;
  engine::KeyValueStore::Default().SetInt(Key(level), earned);
  return earned;
}

int LevelStars::Total(int upToLevel) {
  int total = 0;
  const int last = std::min(upToLevel, CountedLevels);
  for (int level = 1; level <= last; ++level) total += GetBest(level);
  return total;
}

}  // namespace Save
