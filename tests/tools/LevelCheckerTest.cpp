// The level checker on small fixture levels: winnable ones print a plan for every car; levels
// broken on purpose are reported with their reasons.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/data/ContentRoot.h"
#include "tools/levels/LevelChecker.h"

namespace {

// Points the default content root at the fixture folder for the length of one test. The root is
// shared by the whole process, so leaving it changed would send later tests to the wrong content.
class LevelCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before SetDefault, or TearDown would put the fixture folder back instead of the
    // earlier one.
    _previous = engine::ContentRoot::Default().folder();
    engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/tests/tools/fixtures");
  }
  void TearDown() override { engine::ContentRoot::SetDefault(_previous); }

 private:
  std::filesystem::path _previous;
};

// One level file, the status CheckLevels must return for it, and fragments of its report.
// Fragments may appear anywhere, so neither their order nor additional output is checked.
struct CheckCase {
  const char* file;
  int status;
  std::vector<std::string> lines;  // each must appear in the report
};

// Status 0 goes with a plan for each car and 1 with a fault. A faulty level still gets the plans
// that exist: in unreachable.json car 1 has its 6 V plan, while car 2 wants 7 V and the parts make
// only 3 or 6. Within a plan a box's output is listed after both its inputs, as in chain.json,
// where box 2 feeds box 1.
TEST_F(LevelCheckerTest, ReportsPlansAndFaults) {
  const std::vector<CheckCase> cases = {
      {"levels/direct.json",
       0,
       {"levels/direct.json: ok", "car 1 (6 V): source A plug 1 → car", "car 2 (4 V): source B plug 1 → car",
        "car 3 (6 V): source A plug 1 → car"}},
      {"levels/boxes.json",
       0,
       {"car 1 (8 V): source A plug 1 → box 1 input 0, source B plug 1 → box 1 input 1, box 1 output → car",
        "car 2 (2 V): source A plug 1 → box 2 input 0, source B plug 1 → box 2 input 1, box 2 output → car",
        "car 3 (3 V): source A plug 1 → car"}},
      {"levels/chain.json",
       0,
       {"car 1 (12 V): source A plug 1 → box 1 input 0, source A plug 2 → box 2 input 0, source B plug 1 → "
        "box 2 input 1, "
        "box 2 output → box 1 input 1, box 1 output → car",
        "car 2 (6 V): source A plug 1 → box 1 input 0, source B plug 1 → box 1 input 1, box 1 output → car"}},
      {"levels/unreachable.json",
       1,
       {"FAULTY",
        "car 1 (6 V): source A plug 1 → box 1 input 0, source A plug 2 → box 1 input 1, box 1 output → car",
        "not winnable: car 2 needs 7 V, which no plan makes (the plugs and boxes make 3, 6)"}},
      {"levels/colour-gaps.json",
       1,
       {"fault: a car needs 7 V, which voltColor has no colour for",
        "fault: colour box 1 can get Purple alone, but colorMix has no (Purple, Purple)",
        "fault: colour box 1 can mix Red with Purple, but colorMix has no mix of the two",
        "not winnable: car 2 needs 7 V"}},
      {"levels/miswired.json",
       1,
       {"fault: the level root \"Miswired\" has no LevelManager",
        "fault: source A plug 1 \"Ap1\" is not tagged \"CableEnd\" (tag \"Untagged\")",
        "fault: source B plug 1 \"Bp1\" is on layer 0, outside the pointer's interactLayer",
        "fault: box 1 input 0 is authored with isEmpty false, so it never takes a plug",
        "fault: no car spawn point", "fault: car 1 has no targetCar and the level has no carTemplates",
        "fault: the ground under the game camera misses 144 of 144 screen points"}},
  };
  for (const CheckCase& c : cases) {
    std::ostringstream out;
    // One file per call, so the status and the report belong to this case alone.
    EXPECT_EQ(tools::CheckLevels({c.file}, out), c.status) << out.str();
    for (const std::string& line : c.lines)
      EXPECT_NE(out.str().find(line), std::string::npos) << c.file << " lacks: " << line << "\n" << out.str();
  }
}

// An empty list means all level files under the content root. The six fixtures are those in the
// table above, the last three of them faulty, so adding a fixture changes the totals expected
// here.
TEST_F(LevelCheckerTest, ChecksEveryLevelFileByDefault) {
  std::ostringstream out;
  EXPECT_EQ(tools::CheckLevels({}, out), 1);
  EXPECT_NE(out.str().find("checked 6 levels: 3 with faults"), std::string::npos) << out.str();
}

}  // namespace
