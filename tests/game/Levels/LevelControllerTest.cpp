// The level catalogue: the order text, the ordered and random lists, the index rules, and what a
// level request builds (or refuses to).
#include "game/Levels/LevelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/KeyValueStore.h"
#include "tests/game/Levels/StageTestContent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Ids need not be unique: one test passes two records with id 2 to see which of them a lookup
// picks.
Game::LevelData Record(int id, const std::string& stages = "a", bool tutorial = false) {
  Game::LevelData record;
  record.levelID = id;
  record.stageIDs = stages;
  record.isTutorial = tutorial;
  return record;
}

// Order and repeats are kept, so a comparison checks the sequence of a list and not just which ids
// are in it.
std::vector<int> Ids(const std::vector<Game::LevelData>& records) {
  std::vector<int> ids;
  for (const Game::LevelData& r : records) ids.push_back(r.levelID);
  return ids;
}

// A catalogue in a scene with a builder and a runner template; Start runs in the first frame.
struct Catalogue {
  // Declared before the scene, so it is set up first and, as members are destroyed in reverse
  // order, outlives the objects in the scene.
  leveltest::StageContent content;
  engine::Scene scene;
  RuntimeLevelCreator* creator = nullptr;
  LevelController* levels = nullptr;

  // Everything the controller reads at start-up, the saved level included, has to be in place
  // before RunFrame at the end. A value set after construction comes too late for the starting
  // index and the lists.
  Catalogue(int savedLevel, const std::string& order, std::vector<Game::LevelData> records, bool random) {
    // A new store replaces the process-wide default, so nothing saved by an earlier test or
    // Catalogue carries over. With two Catalogues in one test, Saved() on either reads the store
    // of the one built last, so check the first before building the second.
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    engine::KeyValueStore::Default().SetInt("Level", savedLevel);
    creator = &leveltest::MakeCreator(scene);
    engine::GameObject& runner = scene.CreateTemplate("Runner");
    levels = &scene.CreateGameObject("Levels").AddComponent<LevelController>();
    levels->playerControllerTemplate = &runner.AddComponent<PlayerController>();
    levels->runtimeLevelCreator = creator;
    levels->levelOrder = order;
    levels->levelData = std::move(records);
    levels->isRandomActive = random;
    levels->debugMode = true;  // cleared before the first frame
    scene.RunFrame(kFrame);
  }
  // The fallback of 0 lies below the lowest level the controller saves, so a missing key cannot
  // pass for a real level.
  int Saved() const { return engine::KeyValueStore::Default().GetInt("Level", 0); }
};

TEST(LevelControllerTest, OrderTextKeepsTheTrimmedPiecesThatReadAsIntegers) {
  struct Case {
    const char* text;
    std::vector<int> ids;
  };
  // A piece counts only if all of it, once trimmed, is one decimal int: "06" gives 6, while "1 2",
  // "3x" and "7.0" are dropped whole. The limits of int are in and one step past either is out.
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in an int.
  const std::vector<Case> cases = {
      {" 3 , 1 ,  , x , 2 ", {3, 1, 2}},
      {"", {}},
      {",,", {}},
      {"-4,+5, 06", {-4, 5, 6}},
      {"1 2, 3x, 0x4, 7.0, 8", {8}},
      {"2147483647, 2147483648, -2147483648, -2147483649", {2147483647, -2147483647 - 1}},
      {"+-1, --1, +, -", {}},
      {"\t9\n,10", {9, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelController::ParseLevelOrder(c.text), c.ids) << '"' << c.text << '"';
}

TEST(LevelControllerTest, OrderedListFollowsTheOrderWithRepeatsAndSkipsUnknownIds) {
  engine::Log::Capture log;
  // The two kinds of bad entry drop out at different steps. "x" is no integer and never becomes an
  // id; 9 parses, so it stays among the order ids, but no record has it and the ordered list
  // leaves it out: {2, 5, 9, 2} becomes {2, 5, 2}.
  Catalogue c(1, "2, 5, x, 9, 2", {Record(5), Record(2, "a", true), Record(2, "b"), Record(7)}, false);
  EXPECT_EQ(c.levels->LevelOrderIDs(), (std::vector<int>{2, 5, 9, 2}));
  const std::vector<Game::LevelData>& ordered = c.levels->OrderedLevelData();
  EXPECT_EQ(Ids(ordered), (std::vector<int>{2, 5, 2}));
  EXPECT_EQ(ordered[0].stageIDs, "a") << "the first record with the id, tutorial or not";
  // Built from the catalogue and not from the order text: 7 is in although the order never names
  // it, and the 2 here is the second record with that id, since the first is a tutorial.
  EXPECT_EQ(Ids(c.levels->LevelDataRandom()), (std::vector<int>{5, 2, 7}))
      << "non-tutorials, catalogue order";
  // One message in all: the unknown id 9 is reported, the unreadable "x" is dropped silently.
  ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
  EXPECT_EQ(log.Entries()[0].text, "Invalid level id: 9");
  EXPECT_FALSE(c.levels->debugMode);
}

// With random levels off the index is (saved - 1) modulo the ordered count: saved 8 of 3 gives 7 %
// 3 = 1. With them on, a saved level equal to the count already draws at random, so saved 3 of 3
// does not start on the third ordered record.
TEST(LevelControllerTest, TheStartingIndexFollowsTheSavedLevel) {
  struct Case {
    bool random;
    int saved;
    bool expectRandom;
    int expectIndex;  // for ordered cases
  };
  // Three ordered records, three non-tutorial ones.
  const std::vector<Case> cases = {
      {false, 1, false, 0}, {false, 3, false, 2}, {false, 4, false, 0}, {false, 8, false, 1},
      {true, 2, false, 1},  {true, 3, true, -1},  {true, 9, true, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("random " + std::to_string(k.random) + ", saved level " + std::to_string(k.saved));
    // Seeded before the Catalogue is built, because the draw happens in the frame its constructor
    // runs. Seeding again with the same number below replays that draw; an extra draw at start-up
    // would shift the sequence.
    engine::Random::InitState(11);
    Catalogue c(k.saved, "1, 2, 3", {Record(1), Record(2), Record(3), Record(4, "a", true)}, k.random);
    // The level count stays the saved number, unwrapped, even when the index wraps.
    EXPECT_EQ(c.levels->levelCount, k.saved);
    EXPECT_EQ(c.levels->IsRandom(), k.expectRandom);
    if (k.expectRandom) {
      engine::Random::InitState(11);
      EXPECT_EQ(c.levels->CurrentLevelIndex(), engine::Random::Range(0, 3)) << "one draw in [0, 3)";
    } else {
      EXPECT_EQ(c.levels->CurrentLevelIndex(), k.expectIndex);
    }
  }
}

TEST(LevelControllerTest, IncreaseAndDecreaseStepTheIndexAndTheSavedLevel) {
  Catalogue c(2, "1, 2, 3", {Record(1), Record(2), Record(3), Record(4, "a", true)}, true);
  ASSERT_FALSE(c.levels->IsRandom());
  ASSERT_EQ(c.levels->CurrentLevelIndex(), 1);
  // The flag holds back the index alone: the saved level and the level count still go from 2 to 3.
  c.levels->IncreaseLevel(true);
  EXPECT_EQ(c.levels->CurrentLevelIndex(), 1) << "a retry keeps the level";
  EXPECT_EQ(c.Saved(), 3);
  EXPECT_EQ(c.levels->levelCount, 3);

  // Reaching the last ordered level by winning plays it; winning it starts the random levels.
  Catalogue reach(2, "1, 2, 3", {Record(1), Record(2), Record(3)}, true);
  reach.levels->IncreaseLevel();
  EXPECT_FALSE(reach.levels->IsRandom()) << "winning level 2 of 3 plays the third ordered record";
  EXPECT_EQ(reach.levels->CurrentLevelIndex(), 2);
  EXPECT_EQ(reach.Saved(), 3);
  // The index now points into the random list, no longer into the ordered one. All three records
  // are non-tutorials, hence the range 0 to 2.
  reach.levels->IncreaseLevel();
  EXPECT_TRUE(reach.levels->IsRandom()) << "winning level 3 of 3 draws at random";
  EXPECT_GE(reach.levels->CurrentLevelIndex(), 0);
  EXPECT_LT(reach.levels->CurrentLevelIndex(), 3);

  // Off: the order wraps.
  Catalogue wrap(3, "1, 2, 3", {Record(1), Record(2), Record(3)}, false);
  wrap.levels->IncreaseLevel();
  EXPECT_FALSE(wrap.levels->IsRandom());
  EXPECT_EQ(wrap.levels->CurrentLevelIndex(), 0);

  Catalogue back(1, "1, 2, 3", {Record(1), Record(2), Record(3)}, false);
  back.levels->DecreaseLevel();
  EXPECT_EQ(back.levels->CurrentLevelIndex(), 0);
  EXPECT_FALSE(back.levels->IsRandom());
  EXPECT_EQ(back.Saved(), 1) << "never below 1";

  // At or past the order's end a step back draws at random, whether random levels are on or not.
  Catalogue past(5, "1, 2", {Record(1), Record(2), Record(3, "a", true)}, false);
  // Saved level 5 of 2 starts in order at 4 % 2 = 0. Stepping back saves 4, still not below the
  // count of 2, so the index comes from the random list, which holds ids 1 and 2.
  past.levels->DecreaseLevel();
  EXPECT_TRUE(past.levels->IsRandom());
  EXPECT_NE(Ids(past.levels->LevelDataRandom())[past.levels->CurrentLevelIndex()], 3) << "never a tutorial";
  EXPECT_EQ(past.Saved(), 4);
}

TEST(LevelControllerTest, PrepareNewLevelBuildsTheRecordWithAFreshRunner) {
  Catalogue c(2, "1, 2", {Record(1, "a"), Record(2, "a, c")}, false);
  c.levels->PrepareNewLevel();
  const LevelManager* level = c.levels->activeLevel.Get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->gameObject().name, "Level 2");
  EXPECT_EQ(c.levels->currentLevelID, 2);
  EXPECT_EQ(c.levels->activeLevelData.stageIDs, "a, c");
  // A Ref turns false once its object is destroyed, so these copies show later whether the first
  // level and runner are really gone, and not merely replaced in the controller's fields.
  const engine::Ref<PlayerController> firstRunner = c.levels->playerController;
  ASSERT_TRUE(firstRunner);
  EXPECT_FALSE(firstRunner->gameObject().IsTemplate());

  const engine::Ref<LevelManager> firstLevel = c.levels->activeLevel;
  c.levels->PrepareNewLevel();
  // Destruction is completed by the frame; without it the old level and runner could still be
  // found alive.
  c.scene.RunFrame(kFrame);
  EXPECT_FALSE(firstLevel) << "the old level is destroyed";
  EXPECT_FALSE(firstRunner) << "and so is its runner";
  EXPECT_TRUE(c.levels->activeLevel);
  EXPECT_TRUE(c.levels->playerController);
}

TEST(LevelControllerTest, NothingToBuildIsReportedAndLeavesNoLevelOrRunner) {
  struct Case {
    const char* what;
    const char* order;
    std::vector<Game::LevelData> records;
    int saved;
    bool random;
    const char* message;
  };
  // Each case stops at a different point. In the third, saved level 4 is past the single ordered
  // record, so the random list is used, and it is empty because that record is a tutorial. In the
  // last, a record is found but its second stage, counted from 1, is unknown to the builder.
  const std::vector<Case> cases = {
      {"empty catalogue", "1", {}, 1, false, "the level catalogue is empty"},
      {"order names no record", "8, 9", {Record(1)}, 1, false, "the ordered level list is empty"},
      {"only tutorials to draw", "1", {Record(1, "a", true)}, 4, true, "the random level list is empty"},
      {"refused build", "1", {Record(1, "a, zz")}, 1, false, "stage token 2 \"zz\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::Log::Capture log;
    Catalogue c(k.saved, k.order, k.records, k.random);
    // Drops whatever start-up logged, so the message checked below must come from PrepareNewLevel.
    log.Clear();
    c.levels->PrepareNewLevel();
    c.scene.RunFrame(kFrame);
    EXPECT_FALSE(c.levels->activeLevel);
    EXPECT_FALSE(c.levels->playerController);
    std::vector<PlayerController*> runners;
    // Searches the scene itself, as an empty playerController field would not reveal a stray
    // runner. The Runner template also carries a PlayerController, so the search has to pass over
    // templates for this to be empty.
    c.scene.FindObjectsOfType(runners);
    EXPECT_TRUE(runners.empty());
    EXPECT_TRUE(log.Contains(k.message)) << log.Text();
  }
}

TEST(LevelControllerTest, TestModesBuildByIdFromATemplateOrNothing) {
  Catalogue c(1, "1", {Record(1, "a"), Record(4, "c"), Record(5, "a, c")}, false);
  LevelController& levels = *c.levels;

  // Start-up cleared this flag, so it is set again after the first frame. The order names only id
  // 1, yet id 5 gets built: the test id is looked up in the whole catalogue.
  levels.debugMode = true;
  levels.levelTestMode = LevelController::LevelTestMode::ID;
  levels.testLevelID = 5;
  levels.PrepareNewLevel();
  ASSERT_TRUE(levels.activeLevel);
  EXPECT_EQ(levels.activeLevel->gameObject().name, "Level 5");
  EXPECT_EQ(levels.currentLevelID, 5);

  levels.testLevelID = 99;  // no such record: the first of the catalogue
  {
    engine::Log::Capture log;
    levels.PrepareNewLevel();
  }
  ASSERT_TRUE(levels.activeLevel);
  EXPECT_EQ(levels.activeLevel->gameObject().name, "Level 1");
  EXPECT_EQ(levels.currentLevelID, 1);

  engine::GameObject& ready = c.scene.CreateTemplate("Ready Level");
  // A type set here on the template lets the check below tell that the level built is a copy of
  // it.
  ready.AddComponent<LevelManager>().levelType = LevelManager::LevelType::ColorMix;
  levels.testLevelTemplate = &ready;
  levels.levelTestMode = LevelController::LevelTestMode::Template;
  levels.PrepareNewLevel();
  ASSERT_TRUE(levels.activeLevel);
  EXPECT_EQ(levels.activeLevel->levelType, LevelManager::LevelType::ColorMix);
  EXPECT_EQ(levels.activeLevel->transform().parent(), &levels.transform());
  EXPECT_FALSE(levels.activeLevel->gameObject().IsTemplate());
  // No record stands behind a level made from a template, so there is no id to report.
  EXPECT_EQ(levels.currentLevelID, -1);
  EXPECT_TRUE(levels.playerController);

  levels.levelTestMode = LevelController::LevelTestMode::ShowData;
  engine::Log::Capture log;
  // Counted while the level and runner of the previous mode still exist, so the drop after the
  // frame shows that both the clean-up ran and no replacement was made.
  const size_t before = c.scene.ObjectCount();
  levels.PrepareNewLevel();
  c.scene.RunFrame(kFrame);
  EXPECT_FALSE(levels.activeLevel);
  EXPECT_FALSE(levels.playerController);
  EXPECT_LT(c.scene.ObjectCount(), before) << "the previous level went and nothing new came";
  EXPECT_TRUE(log.Contains("ShowData builds no level")) << log.Text();
}

}  // namespace

// The editor preview: a record builds itself with the scene's builder and the preview goes at
// once when deleted (not at the end of a frame, which an editor does not run).
TEST(LevelDataTest, TempLevelIsBuiltWithTheScenesBuilderAndDeletedAtOnce) {
  leveltest::StageContent content;
  engine::Scene scene;
  engine::Log::Capture log;
  Game::LevelData record = Record(4, "a, b");
  record.CreateTempLevel(scene);  // no builder in the scene yet
  EXPECT_FALSE(record.tempLevel);
  EXPECT_TRUE(log.Contains("Level 4: no RuntimeLevelCreator in the scene to build it")) << log.Text();
  record.DeleteTempLevel();  // nothing to delete

  leveltest::MakeCreator(scene);
  record.CreateTempLevel(scene);
  ASSERT_TRUE(record.tempLevel);
  const engine::GameObject* preview = &record.tempLevel->gameObject();
  EXPECT_EQ(scene.Find(preview->name), preview);
  // Copied out because the preview, and its name with it, is gone after the delete; the last
  // lookup needs the text.
  const std::string name = preview->name;
  record.DeleteTempLevel();
  EXPECT_FALSE(record.tempLevel);
  EXPECT_EQ(scene.Find(name), nullptr);
}
