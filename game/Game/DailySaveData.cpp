/*
 * Turns ended attempts into a per-day best and a running streak in the default key-value store,
 * and reads both back with range checks. Nothing is cached, so each call sees the store as it
 * stands.
 */
#include "game/Game/DailySaveData.h"

#include <algorithm>

#include "engine/services/KeyValueStore.h"

namespace Save {
namespace {

constexpr int kMaxCars = 99;

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

}  // namespace

std::string DailySaveData::ChargedKey(const Date& date) {
  return "Daily.Charged." + Game::DailyPuzzle::Key(date);
}

std::string DailySaveData::CarsKey(const Date& date) {
  return "Daily.Cars." + Game::DailyPuzzle::Key(date);
}

bool DailySaveData::GetBest(const Date& date, int& charged, int& cars) {
  const std::string chargedKey = ChargedKey(date);
  const std::string carsKey = CarsKey(date);
  // Half a record counts as none: both keys must be there.
  if (!Store().HasKey(chargedKey) || !Store().HasKey(carsKey)) return false;
  charged = Store().GetInt(chargedKey, 0);
  cars = Store().GetInt(carsKey, 0);
  // The outputs are already filled when this fails, so callers must go by the result.
  return cars >= 1 && cars <= kMaxCars && charged >= 0 && charged <= cars;
}

void DailySaveData::RecordAttempt(const Date& date, bool won, int charged, int cars) {
  const int32_t day = static_cast<int32_t>(Game::DailyPuzzle::DayNumber(date));
  const bool hasLast = Store().HasKey(LastDayKey);
  const int32_t last = Store().GetInt(LastDayKey, 0);
  // Further attempts on the same day leave the streak alone. With last day 100 and streak 4, day
  // 101 gives 5, while day 103, or an earlier day, gives 1.
  if (!hasLast || last != day) {
    const int streak =
        hasLast && last == day - 1 ? std::clamp(Store().GetInt(StreakKey, 0), 0, 1 << 20) + 1 : 1;
    Store().SetInt(StreakKey, streak);
    Store().SetInt(LastDayKey, day);
  }
  if (!won || cars < 1 || cars > kMaxCars) return;
  charged = std::clamp(charged, 0, cars);
  int bestCharged = 0, bestCars = 0;
  // A tie keeps the stored best; an out-of-range record fails GetBest and is overwritten.
  if (GetBest(date, bestCharged, bestCars) && bestCharged >= charged) return;
  Store().SetInt(CarsKey(date), cars);
  Store().SetInt(ChargedKey(date), charged);
}

int DailySaveData::Streak(const Date& today) {
  if (!Store().HasKey(LastDayKey)) return 0;
  const int32_t last = Store().GetInt(LastDayKey, 0);
  const int64_t day = Game::DailyPuzzle::DayNumber(today);
  // Yesterday still counts, so a streak stays visible until today's puzzle is played.
  if (last != day && last != day - 1) return 0;
  return std::clamp(Store().GetInt(StreakKey, 0), 0, 1 << 20);
}

}  // namespace Save
