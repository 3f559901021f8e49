/*
 * Converts dates to day numbers and back, and derives a day's key, seed and difficulty. Adding
 * days and finding weekdays go through the day number, so month ends and leap years need no
 * special case there. Parsing alone checks its input; the other functions take dates as given and
 * keep no state.
 */
#include "game/Levels/DailyPuzzle.h"

#include <cstdio>
#include <ctime>

namespace Game {
namespace {

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, since it indexes the table unchecked.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

DailyPuzzle::Date DailyPuzzle::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Civil dates to and from day numbers (H. Hinnant's algorithms), in eras of 400 years.
int64_t DailyPuzzle::DayNumber(const Date& date) {
  // Years run from March, putting the leap day last: 1970-01-01 counts as year 1969, month index
  // 10, day 306.
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first: -1 gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyPuzzle::Date DailyPuzzle::FromDayNumber(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing; the era's last day, 146096, gives year 399 where
  // plain division by 365 gives 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

DailyPuzzle::Date DailyPuzzle::AddDays(const Date& date, int days) {
  return FromDayNumber(DayNumber(date) + days);
}

int DailyPuzzle::Weekday(const Date& date) {
  // 1970-01-01 was a Thursday (3 counting from Monday 0).
  const int64_t w = (DayNumber(date) + 3) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

const char* DailyPuzzle::WeekdayName(int weekday) {
  static const char* const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  return weekday >= 0 && weekday < 7 ? kNames[weekday] : "?";
}

std::string DailyPuzzle::Key(const Date& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buffer;
}

bool DailyPuzzle::Parse(const std::string& text, Date& out) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  const Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
  // The month test comes first because DaysIn indexes by it; on failure the caller's date stays
  // untouched.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return false;
  out = d;
  return true;
}

uint64_t DailyPuzzle::Seed(const Date& date) {
  uint64_t z = static_cast<uint64_t>(date.year) * 10000u + static_cast<uint64_t>(date.month) * 100u +
               static_cast<uint64_t>(date.day);
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int DailyPuzzle::TargetDifficulty(const Date& date) {
  // Multiplying before dividing keeps the top exact: Tuesday gives 25 + 50 / 6 = 33, Sunday 25 +
  // 300 / 6 = 75.
  return 25 + Weekday(date) * 50 / 6;
}

}  // namespace Game
