// The runner scene from the real content folder: every ordered level is built and walked, and a
// preview build of one record.
#include "examples/runner/RunnerDemo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/Levels/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/data/ContentRoot.h"

namespace {

// Runs the runner demo and the single-record builder on the content folder of the source tree,
// then judges them by their return values, the text they write to a stream and the objects left in
// the scene. Each test gets a fresh fixture, which switches the default content root before the
// body and puts the earlier folder back afterwards.
class RunnerDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/content"); }
  void TearDown() override { engine::ContentRoot::SetDefault(_previous); }

 private:
  // Initialised during construction, which gtest does before SetUp, so it holds the folder from
  // before the switch.
  std::filesystem::path _previous = engine::ContentRoot::Default().folder();
};

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  // Resumes one character past the last match's start, so overlapping matches count: "aa" in "aaa"
  // gives 2.
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

TEST_F(RunnerDemoTest, EveryOrderedLevelIsBuiltAndTheRunnerWalksToItsFinishes) {
  engine::Scene scene;
  std::ostringstream out;
  ASSERT_EQ(Demos::RunRunnerDemo(scene, out, 12000), 0);
  const std::string text = out.str();
  // The closing quote in the pattern keeps "Level 1" from being satisfied by "Level 10".
  for (int id = 1; id <= 10; ++id)
    EXPECT_NE(text.find("built \"Level " + std::to_string(id) + "\""), std::string::npos) << id << '\n'
                                                                                          << text;
  EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
  EXPECT_EQ(text.find("cannot build"), std::string::npos) << text;
  EXPECT_GE(Count(text, "reached the finish"), 8) << text;
  EXPECT_GE(Count(text, "upgrade flag now clear"), 1) << text;
  EXPECT_NE(text.find("random index"), std::string::npos) << "random levels follow the order\n" << text;
}

TEST_F(RunnerDemoTest, APreviewBuildsOneRecordOrSaysWhyNot) {
  engine::Scene scene;
  std::ostringstream err;
  ASSERT_TRUE(Demos::BuildLevelRecord(scene, 7, err)) << err.str();
  const engine::GameObject* level = scene.Find("Level 7");
  // Must be fatal, since the next line dereferences the pointer.
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetComponent<LevelManager>()->splineList.size(), 6u) << "five pieces and the finish";

  engine::Scene other;
  std::ostringstream missing;
  EXPECT_FALSE(Demos::BuildLevelRecord(other, 99, missing));
  EXPECT_NE(missing.str().find("no level record 99"), std::string::npos) << missing.str();
}

}  // namespace
