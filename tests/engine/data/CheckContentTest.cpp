#include "engine/data/CheckContent.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/engine/data/DataTestComponents.h"

using datatest::FixturesFolder;

TEST(CheckContent, SoundFolderPasses) {
  std::ostringstream out;
  EXPECT_EQ(engine::CheckContent(FixturesFolder() / "check" / "clean", out), 0) << out.str();
  EXPECT_NE(out.str().find("checked 3 files"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(": 0 faults"), std::string::npos) << out.str();
}

TEST(CheckContent, ReportsEveryFaultOfEveryFile) {
  std::ostringstream out;
  EXPECT_EQ(engine::CheckContent(FixturesFolder() / "check" / "faulty", out), 1);
  const std::string report = out.str();
  const char* expected[] = {
      "level-01.json: /objects/0/components/TestPlugg: unknown component type \"TestPlugg\"\n",
      "level-01.json: /objects/1/layer: expected a layer 0..31, got 40\n",
      "stages-info.json: line 1, column 49: syntax error",
      ": 3 faults\n",
  };
  for (const char* line : expected)
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
  EXPECT_EQ(report.find("level-02.json"), std::string::npos) << report;
}
