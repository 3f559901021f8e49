// The difficulty estimate, calibrated on the authored levels: it rises with the bands of the
// ramp (docs/levels.md), from a plug into a car to the explosive mixes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "game/Levels/LevelDifficulty.h"
#include "tools/levels/LevelChecker.h"

namespace {

TEST(LevelDifficultyTest, RisesWithTheAuthoredBands) {
  const std::filesystem::path previous = engine::ContentRoot::Default().folder();
  engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/content");
  engine::Scene scene;
  tools::MainScene main;
  std::ostringstream out;
  ASSERT_TRUE(tools::LoadMainScene(scene, main, out)) << out.str();
  // The bands' last levels: 1-3 one plug, 4-8 one box, 9-13 several boxes, 14-18 chains and
  // rewiring, 19-24 colours, 25-30 explosive.
  const int bandEnds[] = {3, 8, 13, 18, 24, 30};
  std::vector<double> means;
  int level = 1;
  for (const int end : bandEnds) {
    int sum = 0;
    const int first = level;
    for (; level <= end; ++level) {
      char file[32];
      std::snprintf(file, sizeof file, "levels/level-%02d.json", level);
      const engine::LoadResult loaded = engine::SceneFile::LoadTemplate(scene, file);
      ASSERT_TRUE(loaded.ok()) << file;
      Game::LevelDifficulty d;
      std::ostringstream report;
      ASSERT_TRUE(tools::CheckTemplate(scene, *loaded.roots[0], main, file, report, &d)) << report.str();
      EXPECT_GE(d.tenths, 10) << file;
      EXPECT_LE(d.tenths, 100) << file;
      if (level == 1) {
        EXPECT_EQ(d.tenths, 10) << "one plug into one car is the easiest there is";
      }
      sum += d.tenths;
    }
    means.push_back(static_cast<double>(sum) / (end - first + 1));
  }
  for (size_t b = 1; b < means.size(); ++b)
    EXPECT_GT(means[b], means[b - 1]) << "band " << b + 1 << " is not harder than band " << b;
  engine::ContentRoot::SetDefault(previous);
}

}  // namespace
