/*
 * Runs the content checker over fixture folders and reads both its return value and its text
 * report. The return value tells whether there were faults, 0 or 1 here, while the report holds
 * the fault lines and the totals. Expected lines are searched for one by one, so their order in
 * the report is not tested, and the total at the end catches extra faults.
 */
#include "engine/data/CheckContent.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/engine/data/DataTestComponents.h"

using datatest::FixturesFolder;

TEST(CheckContent, SoundFolderPasses) {
  std::ostringstream out;
  EXPECT_EQ(engine::CheckContent(FixturesFolder() / "check" / "clean", out), 0) << out.str();
  // The file count guards against an empty pass: a checker that found no files would also report
  // no faults.
  EXPECT_NE(out.str().find("checked 3 files"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find(": 0 faults"), std::string::npos) << out.str();
}

TEST(CheckContent, ReportsEveryFaultOfEveryFile) {
  std::ostringstream out;
  // The result is 1 although the report counts 3 faults, so it is not the number of faults.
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
  // This file must not be named at all, since the report lists files for their faults.
  EXPECT_EQ(report.find("level-02.json"), std::string::npos) << report;
}

// Numbers that are not finite reach nothing: each is reported with its file and JSON path, and a
// curve key's slope may still be infinite (a step).
TEST(CheckContent, ReportsNumbersThatAreNotFinite) {
  std::ostringstream out;
  EXPECT_EQ(engine::CheckContent(FixturesFolder() / "check" / "non-finite", out), 1);
  const std::string report = out.str();
  const std::string component = "level-01.json: /objects/0/components/TestEveryKind/";
  const std::string material = "level-01.json: /objects/1/components/MeshRenderer/sharedMaterial/floats/";
  // 1e+39 fits a double but not a float, whose largest value is about 3.4e38, so it is refused as
  // out of range. Six component faults and two material faults make the 8 in the last line.
  const std::string expected[] = {
      component + "ratio: expected a number, got \"NaN\" (not a number is never allowed)\n",
      component + "precise: expected a finite number, got \"Infinity\"\n",
      component + "v3/1: expected a finite number, got \"-Infinity\"\n",
      component + "weights/1: number out of range: 1e+39\n",
      component + "curve/keys/0/time: expected a finite number, got \"Infinity\"\n",
      component + "curve/keys/1/value: expected a number, got \"NaN\" (not a number is never allowed)\n",
      material + "_Glossiness: expected a number, got \"NaN\" (not a number is never allowed)\n",
      material + "_Cutoff: number out of range: 1e+39\n",
      ": 8 faults\n",
  };
  for (const std::string& line : expected)
    EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;
  EXPECT_EQ(report.find("outTangent"), std::string::npos) << report;
}
