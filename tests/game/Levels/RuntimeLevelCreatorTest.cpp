// The stage-based builder: pieces joined end to end, the finish at the road's end, the stage
// table, and builds that are refused whole.
#include "game/Levels/RuntimeLevelCreator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Levels/ResourceAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/game/Levels/StageTestContent.h"

namespace {

using engine::Vec3;

// Tests how a comma-separated list of stage ids becomes a road in the scene. Each token is reduced
// to an id, the stage table turns the id into a template name, and the template's piece is
// attached where the previous one ends. The finish goes last, and a record with one bad token
// yields no level at all. The content folder has to be in place before the creator is made,
// because the stage table is read at that point.
Game::LevelData Record(int id, const std::string& stages) {
  Game::LevelData record;
  record.levelID = id;
  record.stageIDs = stages;
  return record;
}

// Compares by distance with a tolerance of 0.001, since turning and joining pieces leaves small
// rounding errors.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
  EXPECT_LT(glm::length(actual - expected), 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class RuntimeLevelCreatorTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the folder must stay above the creator
  // that reads it. They are destroyed in reverse, so the scene is gone before the old content root
  // returns.
  leveltest::StageContent content;
  engine::Scene scene;
  RuntimeLevelCreator& creator = leveltest::MakeCreator(scene);
};

TEST_F(RuntimeLevelCreatorTest, PiecesJoinEndToEndAndTheFinishFacesAlongTheLastOne) {
  // The uneven spaces around the commas are deliberate: tokens are trimmed before the lookup.
  const LevelManager* root = creator.CreateLevel(Record(7, "a, b ,c"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().name, "Level 7");
  EXPECT_EQ(root->transform().parent(), &creator.transform());

  const engine::Transform& level = root->transform();
  ASSERT_EQ(level.childCount(), 4);  // three pieces, then the finish
  const char* names[] = {"A", "B", "C"};
  std::vector<const engine::Spline*> roads;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(level.GetChild(i)->gameObject().name, names[i]);
    roads.push_back(level.GetChild(i)->gameObject().GetComponent<engine::Spline>());
    ASSERT_NE(roads.back(), nullptr);
  }
  ExpectNear(roads[0]->EvaluatePosition(0.0f), Vec3(0.0f), "the first piece starts at the origin");
  for (int i = 1; i < 3; ++i) {
    ExpectNear(roads[i]->EvaluatePosition(0.0f), roads[i - 1]->EvaluatePosition(1.0f),
               "a piece starts at the end");
    // Matching positions alone would allow a kink at the joint, so the directions are compared
    // too.
    ExpectNear(roads[i]->EvaluateDirection(0.0f), roads[i - 1]->EvaluateDirection(1.0f),
               "and leaves the same way");
  }
  // A ends at (0,0,10); B turns right to (5,0,15) heading +X; C, turned with it, runs 4 on.
  ExpectNear(roads[2]->EvaluatePosition(1.0f), Vec3(9.0f, 0.0f, 15.0f), "the road's end");

  // Every child is listed, the finish (no spline) as an empty entry.
  ASSERT_EQ(root->splineList.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(root->splineList[i].Get(), roads[i]);
  // Code that walks this list must allow for an empty entry; here it sits at index 3, after the
  // three roads.
  EXPECT_FALSE(root->splineList[3]);
  const FinishController* finish = root->finishController.Get();
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->transform().parent(), &level);
  ExpectNear(finish->transform().position(), roads[2]->LastWorldPoint(), "the finish stands at the end");
  ExpectNear(finish->transform().forward(), roads[2]->EvaluateDirection(1.0f),
             "the finish faces along the road");
  EXPECT_EQ(ResourceAssets::Of(scene).loadedCount(), 0) << "stage templates are released after the build";
}

TEST_F(RuntimeLevelCreatorTest, TokenSuffixesAreIgnoredAndEachBuildStartsAtTheOrigin) {
  // A token is cut at its first underscore: a_2 gives a, b_x_y gives b and c_ gives c.
  const LevelManager* first = creator.CreateLevel(Record(1, "a_2, b_x_y, c_"));
  // Built while the first level still stands, so a start carried over from the first road's end
  // would show up in the positions.
  const LevelManager* second = creator.CreateLevel(Record(2, " a , b , c "));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(first->transform().childCount(), second->transform().childCount());
  for (int i = 0; i < first->transform().childCount(); ++i) {
    const engine::Transform& a = *first->transform().GetChild(i);
    const engine::Transform& b = *second->transform().GetChild(i);
    EXPECT_EQ(a.gameObject().name, b.gameObject().name);
    ExpectNear(a.position(), b.position(), "piece " + std::to_string(i) + " of both builds");
  }
  EXPECT_EQ(RuntimeLevelCreator::StageIdOf("  a_2  "), "a");
  // Nothing stands before the underscore, so the id is empty, and an empty id is refused like any
  // unknown one.
  EXPECT_EQ(RuntimeLevelCreator::StageIdOf("_a"), "");
}

TEST_F(RuntimeLevelCreatorTest, RefusedBuildsLeaveTheSceneAsItWas) {
  struct Case {
    const char* stages;
    // The place counts from 1 and the token is quoted with its suffix: nospline_1 is reported
    // whole although the id looked up is nospline.
    const char* token;    // the token the message names
    const char* missing;  // what the message says is missing
  };
  // An empty list still counts as one empty token, and a trailing comma adds one, so "a, b," fails
  // at token 3. The name behind "up" leads out of the Stages folder to a complete template that
  // does exist, and it is refused all the same.
  const std::vector<Case> cases = {
      {"a, zz, c", "2 \"zz\"", "stage id \"zz\" is not in StagesInfo"},
      {"a, b,", "3 \"\"", "stage id \"\" is not in StagesInfo"},
      {"", "1 \"\"", "stage id \"\" is not in StagesInfo"},
      {"a, missing", "2 \"missing\"", "no stage template for \"Missing\""},
      {"a, nostage", "2 \"nostage\"", "has no Stage on its root"},
      {"b, nospline_1", "2 \"nospline_1\"", "has no Spline on its root"},
      {"up", "1 \"up\"", "no stage template for \"../Outside\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages);
    // Several cases fail at the second or third token, after sound ones, so anything already built
    // has to be taken down again for the counts to match.
    const size_t before = scene.ObjectCount();
    const int children = creator.transform().childCount();
    // A new capture for each case, so the single entry expected below belongs to this build.
    engine::Log::Capture log;
    EXPECT_EQ(creator.CreateLevel(Record(5, c.stages)), nullptr);
    EXPECT_EQ(scene.ObjectCount(), before);
    EXPECT_EQ(creator.transform().childCount(), children);
    ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
    const std::string& line = log.Entries()[0].text;
    EXPECT_NE(line.find("Level 5"), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("stage token ") + c.token), std::string::npos) << line;
    EXPECT_NE(line.find(c.missing), std::string::npos) << line;
  }
  // After the refusals a sound record still builds.
  EXPECT_NE(creator.CreateLevel(Record(6, "a")), nullptr);
}

// A plain test rather than the fixture, because it needs its own stage table and a log capture
// that starts before the creator exists.
TEST(RuntimeLevelCreatorTableTest, ADuplicatedStageIdIsReportedOnceAndTheFirstNameWins) {
  leveltest::StageContent content(R"({"stageInfos": [{"id": "a", "name": "A"}, {"id": "a", "name": "C"},
                                                       {"id": "c", "name": "C"}]})");
  engine::Scene scene;
  engine::Log::Capture log;
  RuntimeLevelCreator& creator = leveltest::MakeCreator(scene);
  ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].text, "Duplicated stage id: a");
  // Three rows with two different ids leave two entries, and a keeps the name A from its first
  // row.
  ASSERT_EQ(creator.stageIdTable().size(), 2u);
  EXPECT_EQ(creator.stageIdTable().at("a"), "A");
  const LevelManager* root = creator.CreateLevel(Record(1, "a"));
  ASSERT_NE(root, nullptr);
  // The built piece confirms what the table says: the second row would have given C.
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name, "A");
}

}  // namespace
