// The daily puzzle's calendar and what it keeps: dates counted the same everywhere, a seed and a
// target per day, the best and the streak in keys of their own; and the puzzle played from the
// menu by the bot through the pointer, the saved level untouched.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Game/DailyPuzzleController.h"
#include "game/Game/DailySaveData.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "game/Levels/DailyPuzzle.h"
#include "tools/levels/Autoplayer.h"

namespace {

using Game::DailyPuzzle;
using Date = DailyPuzzle::Date;

TEST(DailyPuzzleTest, DatesCountTheSameEverywhere) {
  const struct {
    Date date;
    int64_t day;
    int weekday;
  } cases[] = {
      {{1970, 1, 1}, 0, 3},                                                             // a Thursday
      {{1969, 12, 31}, -1, 2},  {{2000, 2, 29}, 11016, 1}, {{2026, 12, 25}, 20812, 4},  // a Friday
      {{2027, 1, 4}, 20822, 0},                                                         // a Monday
      {{2100, 3, 1}, 47541, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DailyPuzzle::DayNumber(c.date), c.day) << DailyPuzzle::Key(c.date);
    EXPECT_EQ(DailyPuzzle::FromDayNumber(c.day), c.date) << c.day;
    EXPECT_EQ(DailyPuzzle::Weekday(c.date), c.weekday) << DailyPuzzle::Key(c.date);
  }
  EXPECT_EQ(DailyPuzzle::AddDays({2026, 12, 31}, 1), (Date{2027, 1, 1}));
  EXPECT_EQ(DailyPuzzle::AddDays({2028, 2, 28}, 1), (Date{2028, 2, 29}));
  EXPECT_EQ(DailyPuzzle::AddDays({2027, 2, 28}, 1), (Date{2027, 3, 1}));

  Date parsed;
  ASSERT_TRUE(DailyPuzzle::Parse("2024-02-29", parsed));
  EXPECT_EQ(parsed, (Date{2024, 2, 29}));
  for (const char* bad :
       {"2023-02-29", "2026-13-01", "2026-00-10", "2026-1-05", "20260105", "2026-01-05x", "abcd-ef-gh", ""})
    EXPECT_FALSE(DailyPuzzle::Parse(bad, parsed)) << bad;
}

TEST(DailyPuzzleTest, EachDayHasASeedOfItsOwnAndTheWeekRises) {
  std::set<uint64_t> seeds;
  for (int i = 0; i < 3 * 365; ++i) seeds.insert(DailyPuzzle::Seed(DailyPuzzle::AddDays({2027, 1, 1}, i)));
  EXPECT_EQ(seeds.size(), 3u * 365u);
  int previous = 0;
  for (int i = 0; i < 7; ++i) {
    const Date day = DailyPuzzle::AddDays({2027, 1, 4}, i);  // Monday to Sunday
    const int target = DailyPuzzle::TargetDifficulty(day);
    EXPECT_GT(target, previous) << DailyPuzzle::WeekdayName(i);
    previous = target;
  }
  EXPECT_EQ(DailyPuzzle::TargetDifficulty({2027, 1, 4}), 25);   // Monday 2.5
  EXPECT_EQ(DailyPuzzle::TargetDifficulty({2027, 1, 10}), 75);  // Sunday 7.5
}

class DailySaveDataTest : public ::testing::Test {
 protected:
  DailySaveDataTest() : _saved(engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory())) {}
  ~DailySaveDataTest() override { engine::KeyValueStore::SetDefault(std::move(_saved)); }
  std::unique_ptr<engine::KeyValueStore> _saved;
};

TEST_F(DailySaveDataTest, TheStreakCountsDaysPlayedInARow) {
  using Save::DailySaveData;
  const Date monday{2027, 1, 4};
  const auto day = [&](int n) { return DailyPuzzle::AddDays(monday, n); };
  EXPECT_EQ(DailySaveData::Streak(monday), 0);
  const struct {
    int played;  // the day an attempt ends
    bool won;
    int today;  // the day the streak is read
    int streak;
  } steps[] = {
      {0, false, 0, 1},                    // a lost attempt counts as played
      {0, true, 0, 1},                     // the same day twice counts once
      {1, true, 1, 2},  {1, true, 2, 2},   // read the next day: still standing
      {2, false, 3, 3}, {2, false, 5, 0},  // a day missed: gone
      {6, true, 6, 1},                     // and it starts again
  };
  for (const auto& s : steps) {
    DailySaveData::RecordAttempt(day(s.played), s.won, 3, 4);
    EXPECT_EQ(DailySaveData::Streak(day(s.today)), s.streak)
        << "played day " << s.played << ", read day " << s.today;
  }
  EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Level"));  // the daily never writes the saved level
}

TEST_F(DailySaveDataTest, TheBestIsAWonAttemptsAndOnlyGrows) {
  using Save::DailySaveData;
  const Date day{2027, 1, 4};
  int charged = 0, cars = 0;
  DailySaveData::RecordAttempt(day, false, 4, 4);  // lost: no best, however many were charged
  EXPECT_FALSE(DailySaveData::GetBest(day, charged, cars));
  DailySaveData::RecordAttempt(day, true, 2, 4);
  ASSERT_TRUE(DailySaveData::GetBest(day, charged, cars));
  EXPECT_EQ(charged, 2);
  EXPECT_EQ(cars, 4);
  DailySaveData::RecordAttempt(day, true, 1, 4);  // worse: kept as it was
  DailySaveData::RecordAttempt(day, true, 4, 4);
  ASSERT_TRUE(DailySaveData::GetBest(day, charged, cars));
  EXPECT_EQ(charged, 4);
  EXPECT_TRUE(engine::KeyValueStore::Default().HasKey("Daily.Charged.2027-01-04"));
  EXPECT_FALSE(DailySaveData::GetBest({2027, 1, 5}, charged, cars));  // another day has its own
  // A hand-edited store: a best above the day's cars reads as nothing saved.
  engine::KeyValueStore::Default().SetInt("Daily.Charged.2027-01-05", 9);
  engine::KeyValueStore::Default().SetInt("Daily.Cars.2027-01-05", 4);
  EXPECT_FALSE(DailySaveData::GetBest({2027, 1, 5}, charged, cars));
}

// Two days in a row and a day skipped, each day's puzzle played from the menu's Daily button.
TEST(DailyPuzzlePlayTest, TheBotWinsEachDaysPuzzleAndTheSavedLevelStays) {
  const std::filesystem::path previous = engine::ContentRoot::Default().folder();
  engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/content");
  {
    tools::AutoplayOptions options;
    options.first = 4;
    std::ostringstream out;
    tools::Autoplayer bot(options, out);
    std::string error;
    ASSERT_TRUE(bot.Start(error)) << error;
    const struct {
      const char* day;
      int streak;
    } days[] = {{"2027-01-04", 1}, {"2027-01-05", 2}, {"2027-01-07", 1}};
    for (const auto& d : days) {
      SCOPED_TRACE(d.day);
      const tools::LevelRun run = bot.PlayDaily(d.day);
      EXPECT_TRUE(run.won) << run.why;
      EXPECT_EQ(run.name, std::string("Daily ") + d.day);
      EXPECT_EQ(Save::LevelSaveData::GetLevel(), 4);
      Date date;
      ASSERT_TRUE(DailyPuzzle::Parse(d.day, date));
      int charged = 0, cars = 0;
      ASSERT_TRUE(Save::DailySaveData::GetBest(date, charged, cars));
      EXPECT_EQ(charged, run.charged);
      EXPECT_EQ(charged, cars);  // every car charged
      EXPECT_EQ(Save::DailySaveData::Streak(date), d.streak);
      // Back in the menu: the saved level's own level, and the day's result on the status line.
      engine::Scene& game = *bot.GameScene();
      const LevelControllerSimple* levels = game.FindObjectOfType<LevelControllerSimple>();
      ASSERT_NE(levels, nullptr);
      ASSERT_NE(levels->currentLevel.Get(), nullptr);
      EXPECT_EQ(levels->currentLevel->name, "Level 4");
      EXPECT_FALSE(levels->IsPlayingDaily());
      const engine::GameObject* status = game.Find("DailyStatus");
      ASSERT_NE(status, nullptr);
      EXPECT_EQ(status->GetComponent<engine::Text>()->text,
                "TODAY " + std::to_string(cars) + "/" + std::to_string(cars) + " CHARGED  ·  STREAK " +
                    std::to_string(d.streak));
    }
    const tools::LevelRun level = bot.Play(4);  // and the saved level still plays and advances
    EXPECT_TRUE(level.won) << level.why;
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 5);
  }
  engine::ContentRoot::SetDefault(previous);
}

}  // namespace
