#pragma once
// The daily puzzle's calendar: which level a day gets. A date gives a seed of its own (so two
// days never share a level) and a target difficulty by weekday, easiest on Monday and hardest on
// Sunday; LevelGenerator makes the level from the two. Dates are civil (proleptic Gregorian)
// dates counted with integers only, the same on every platform; today is the local date.

#include <cstdint>
#include <string>

namespace Game {

class DailyPuzzle {
 public:
  struct Date {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    friend bool operator==(const Date&, const Date&) = default;
  };

  /// Today's local date.
  static Date Today();
  /// Days since 1970-01-01 (negative before it).
  static int64_t DayNumber(const Date& date);
  static Date FromDayNumber(int64_t days);
  static Date AddDays(const Date& date, int days);
  /// 0 Monday .. 6 Sunday.
  static int Weekday(const Date& date);
  /// "Mon" .. "Sun".
  static const char* WeekdayName(int weekday);
  /// "2026-12-25".
  static std::string Key(const Date& date);
  /// Reads "YYYY-MM-DD"; false for anything else or a day the month does not have.
  static bool Parse(const std::string& text, Date& out);
  /// The date's seed: yyyymmdd mixed through SplitMix64.
  static uint64_t Seed(const Date& date);
  /// The target difficulty in tenths: 2.5 on Monday rising to 7.5 on Sunday.
  static int TargetDifficulty(const Date& date);
  /// The name of the day's level root: "Daily 2026-12-25".
  static std::string LevelName(const Date& date) { return "Daily " + Key(date); }
};

}  // namespace Game
