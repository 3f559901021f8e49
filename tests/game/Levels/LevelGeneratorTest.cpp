// The daily puzzle's generator: whatever it hands out passes the level checker and the layout
// rules, aims at the difficulty it is asked for, and the same seed always gives the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "game/Levels/DailyPuzzle.h"
#include "game/Levels/LevelGenerator.h"
#include "game/Levels/LevelLayout.h"
#include "tools/levels/LevelChecker.h"

namespace {

using Game::DailyPuzzle;
using Game::LevelGenerator;

// Runs the daily puzzle's generator against the real main scene and puts its results through the
// same checks as authored levels. The fixture points the default content root at the source tree,
// loads the main scene and restores the root at the end. Each test builds its own generator from
// that scene's manager and pointer interaction. A generated level comes back both as an object in
// the scene and as a description, and the tests check the two forms separately. Tests that
// generate in a loop in the shared scene destroy each root before the next round.
class LevelGeneratorTest : public ::testing::Test {
 protected:
  // The old folder is saved before the body replaces it. A failed load is reported with EXPECT
  // because ASSERT returns from its function, which a constructor does not allow.
  LevelGeneratorTest() : _previous(engine::ContentRoot::Default().folder()) {
    engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/content");
    std::ostringstream out;
    EXPECT_TRUE(tools::LoadMainScene(scene, main, out)) << out.str();
  }
  // The content root is shared by the whole process, so leaving it changed would reach into later
  // tests. This also runs when a test stops early on an ASSERT.
  ~LevelGeneratorTest() override { engine::ContentRoot::SetDefault(_previous); }

  std::filesystem::path _previous;
  engine::Scene scene;
  tools::MainScene main;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST_F(LevelGeneratorTest, WhatItHandsOutPassesTheCheckerAndTheLayoutRules) {
  // From the easiest target to the hardest, and a week of daily seeds.
  struct Case {
    uint64_t seed;
    int target;
  };
  // Targets are in tenths, the unit of the measured difficulty, and a result may miss by 10: a
  // target of 50 accepts 40 to 60.
  std::vector<Case> cases = {{1, 15}, {2, 25}, {3, 33}, {4, 41}, {5, 50}, {6, 58}, {7, 66}, {8, 75}, {9, 90}};
  for (int i = 0; i < 7; ++i) {
    // 1 March 2027 is a Monday, so the seven days cover one of each weekday and bring the cases to
    // sixteen.
    const DailyPuzzle::Date day = DailyPuzzle::AddDays({2027, 3, 1}, i);
    cases.push_back({DailyPuzzle::Seed(day), DailyPuzzle::TargetDifficulty(day)});
  }
  LevelGenerator generator(scene, main.manager, main.interaction);
  std::map<std::string, int> kinds;
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", target " + std::to_string(c.target));
    const LevelGenerator::Result r = generator.Generate(c.seed, c.target, "Generated");
    ASSERT_TRUE(r.ok);
    ASSERT_NE(r.root, nullptr);
    // The hand-made level could pass the checks below as well, so a fallback has to be ruled out
    // on its own.
    EXPECT_FALSE(r.fallback) << Join(r.faults);
    std::ostringstream report;
    EXPECT_TRUE(tools::CheckTemplate(scene, *r.root, main, "generated", report)) << report.str();
    EXPECT_TRUE(Game::LevelLayout::Check(r.description, "generated").empty())
        << Join(Game::LevelLayout::Check(r.description, "generated"));
    EXPECT_TRUE(r.description.CheckPlan().empty()) << Join(r.description.CheckPlan());
    for (const int v : r.description.targets) {
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 99);
    }
    // It comes close to what it aims at.
    EXPECT_LE(std::abs(r.difficulty.tenths - c.target), 10) << r.difficulty.Describe();
    // Colour is asked first, so a level that is both colour and explosive counts as colour.
    kinds[r.difficulty.colour ? "colour" : r.difficulty.explosive ? "explosive" : "plain"] += 1;
    scene.DestroyImmediate(*r.root);
  }
  EXPECT_GE(kinds["plain"], 4);  // the harder days are not all colour or explosive
}

TEST_F(LevelGeneratorTest, TheSameSeedGivesTheSameBytes) {
  std::string first;
  for (int round = 0; round < 2; ++round) {
    // A new scene for each round keeps anything left by the first generation from influencing the
    // second.
    engine::Scene other;
    tools::MainScene otherMain;
    std::ostringstream out;
    ASSERT_TRUE(tools::LoadMainScene(other, otherMain, out)) << out.str();
    LevelGenerator generator(other, otherMain.manager, otherMain.interaction);
    const DailyPuzzle::Date day{2027, 6, 13};  // a Sunday: the busiest levels
    const LevelGenerator::Result r = generator.Generate(
        DailyPuzzle::Seed(day), DailyPuzzle::TargetDifficulty(day), DailyPuzzle::LevelName(day));
    ASSERT_TRUE(r.ok);
    if (round == 0) {
      first = r.text;
    } else {
      EXPECT_EQ(r.text, first);
    }
  }
  LevelGenerator generator(scene, main.manager, main.interaction);
  const DailyPuzzle::Date next{2027, 6, 14};
  // The name keeps the 13th while seed and target belong to the 14th, so a new date in the name
  // can't be what makes the texts differ.
  const LevelGenerator::Result r =
      generator.Generate(DailyPuzzle::Seed(next), DailyPuzzle::TargetDifficulty(next), "Daily 2027-06-13");
  EXPECT_NE(r.text, first);  // the next day's puzzle is another one
}

TEST_F(LevelGeneratorTest, TheWeekGetsHarderFromMondayToSunday) {
  LevelGenerator generator(scene, main.manager, main.interaction);
  std::vector<int> sum(7, 0);
  const int weeks = 3;
  // Three weeks give each weekday a sum of three levels, which evens out single results. The
  // comparison below is strict, so two equal neighbouring sums fail.
  for (int i = 0; i < weeks * 7; ++i) {
    const DailyPuzzle::Date day = DailyPuzzle::AddDays({2027, 1, 4}, i);  // a Monday
    const LevelGenerator::Result r = generator.Generate(
        DailyPuzzle::Seed(day), DailyPuzzle::TargetDifficulty(day), DailyPuzzle::LevelName(day));
    ASSERT_TRUE(r.ok);
    sum[static_cast<size_t>(DailyPuzzle::Weekday(day))] += r.difficulty.tenths;
    scene.DestroyImmediate(*r.root);
  }
  for (int w = 1; w < 7; ++w)
    EXPECT_GT(sum[static_cast<size_t>(w)], sum[static_cast<size_t>(w - 1)])
        << DailyPuzzle::WeekdayName(w) << " is not harder than " << DailyPuzzle::WeekdayName(w - 1);
}

TEST_F(LevelGeneratorTest, TheHandMadeLevelPassesTheSameProof) {
  LevelGenerator generator(scene, main.manager, main.interaction);
  // No seed or target is involved: the fixed description goes straight to the proof that generated
  // candidates must pass.
  const LevelGenerator::Result r = generator.ProveLevel(LevelGenerator::Fallback(), "Hand-made");
  ASSERT_TRUE(r.ok) << Join(r.faults);
  std::ostringstream report;
  EXPECT_TRUE(tools::CheckTemplate(scene, *r.root, main, "hand-made", report)) << report.str();
  EXPECT_FALSE(r.description.plan.empty());  // the plan the bot plays, checked against the layout
}

TEST_F(LevelGeneratorTest, WithNothingToProveAgainstNoLevelIsHandedOutAndNothingIsLeftBehind) {
  // No pointer to carry plugs with: every candidate, and the hand-made level, fails its proof.
  LevelGenerator generator(scene, main.manager, nullptr);
  engine::Log::Capture log;
  // Counted after the generator is made, so the comparison at the end covers just what Generate
  // adds and removes.
  const size_t objects = scene.ObjectCount();
  const LevelGenerator::Result r = generator.Generate(11, 40, "Generated");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.root, nullptr);
  // The flag tells that the generator turned to the hand-made level, not that this level worked;
  // ok is what says whether there is a root to use.
  EXPECT_TRUE(r.fallback);
  EXPECT_EQ(r.tries, LevelGenerator::kMaxTries);
  // Tries and discards are equal at the limit, so the failed hand-made level is not counted as
  // another try.
  EXPECT_EQ(r.discarded, LevelGenerator::kMaxTries);
  EXPECT_TRUE(log.Contains("the hand-made level stands in"));
  EXPECT_TRUE(log.Contains("the hand-made level fails too"));
  EXPECT_EQ(scene.ObjectCount(), objects);
}

}  // namespace
