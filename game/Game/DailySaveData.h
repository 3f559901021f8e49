#pragma once
// What the daily puzzle keeps in the persistent store, under keys of its own (the saved "Level"
// is never touched by it):
//   "Daily.Charged.2026-12-25"  the most cars charged in a won attempt at that day's puzzle
//   "Daily.Cars.2026-12-25"     the cars that day's puzzle has (written with the best)
//   "Daily.Streak"              days played in a row, up to the last day played
//   "Daily.LastDay"             that last day, as days since 1970-01-01
// A day counts as played once an attempt at its puzzle has ended, won or lost. Values out of
// their range (a hand-edited store) read as nothing saved.

#include <string>

#include "game/Levels/DailyPuzzle.h"

namespace Save {

class DailySaveData {
 public:
  using Date = Game::DailyPuzzle::Date;

  static std::string ChargedKey(const Date& date);
  static std::string CarsKey(const Date& date);
  static constexpr const char* StreakKey = "Daily.Streak";
  static constexpr const char* LastDayKey = "Daily.LastDay";

  /// The best won attempt at `date`'s puzzle: cars charged and the puzzle's cars; false when it
  /// has not been won.
  static bool GetBest(const Date& date, int& charged, int& cars);
  /// Records an ended attempt at `date`'s puzzle: the day counts as played (the streak grows when
  /// the day before was the last one played, else starts again at 1), and a win with more cars
  /// charged than the best so far becomes the best.
  static void RecordAttempt(const Date& date, bool won, int charged, int cars);
  /// The streak as it stands on `today`: the days played in a row up to today or yesterday; 0
  /// when the last day played is older (or none was).
  static int Streak(const Date& today);
};

}  // namespace Save
