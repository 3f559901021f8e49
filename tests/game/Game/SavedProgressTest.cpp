// What the player keeps when the saved data misbehaves. Each case plays the real main scene on a
// store file in a folder of its own: the menu, a won level, ten coins earned, then the game
// closes. Faults come from another connection holding the file's lock, or from a SQLite file
// layer that fails as a full disk or a read-only file does (tests/engine/services/FaultyVfs.h).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/Game/LevelSaveData.h"
#include "game/UI/SaveFailureNotice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/services/Config.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "tests/engine/services/FaultyVfs.h"
#include "tests/engine/services/TempFolder.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

using Keys = std::map<std::string, long long>;
constexpr long long kMost = std::numeric_limits<int>::max();

Keys FileContents(const std::string& path) {
  Keys out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK)
      while (sqlite3_step(select) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int64(select, 1);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return out;
}

// Writes rows as they are, past the table's own checks, as a hand edit would.
void SeedFile(const std::string& path, const std::map<std::string, std::string>& rows) {
  { engine::KeyValueStore::Open(path); }  // creates the table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql = "PRAGMA ignore_check_constraints = ON;";
  for (const auto& [key, value] : rows) sql += "INSERT INTO prefs VALUES ('" + key + "', " + value + ");";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Another process writing to the file: holds its exclusive lock until let go.
struct Blocker {
  sqlite3* db = nullptr;
  explicit Blocker(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  ~Blocker() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

struct World {
  std::string path;
  FaultyVfs vfs;
  std::unique_ptr<Blocker> blocker;
  void Lock() { blocker = std::make_unique<Blocker>(path); }
  void Unlock() { blocker.reset(); }
  void Fail(FaultyVfs::Fault fault) { vfs.Set(fault); }
};
using Step = std::function<void(World&)>;

struct StoreCase {
  const char* name;
  std::map<std::string, std::string> file;  // what the store holds when the game starts
  Step atStart;                              // before the game opens the store
  Step inMenu;                               // once the menu shows
  Step beforeExit;                           // after the win and the coins, before the game closes
  std::string menuLabel;                     // the level label on the menu
  std::string wonLabel;                      // the label after the win
  std::string coins;                         // the coin label after ten coins landed
  bool told;                                 // the player saw the banner
  Keys kept;                                 // the file once the game has closed
  friend void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }
};

class SavedProgressTest : public ::testing::TestWithParam<StoreCase> {
 protected:
  SavedProgressTest() : _config(engine::Config::Current()), _content(engine::ContentRoot::Default().folder()) {
    _store = engine::KeyValueStore::SetDefault(nullptr);
    engine::Config::Current().dataDirectory = folder.Path();
    engine::ContentRoot::SetDefault(CHARGELOT_SOURCE_DIR "/content");
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  }
  ~SavedProgressTest() override {
    engine::KeyValueStore::SetDefault(std::move(_store));
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
    engine::Config::Current() = _config;
    engine::ContentRoot::SetDefault(_content);
  }

  bool Play(engine::Scene& scene, const std::string& steps) {
    tools::Scenario scenario;
    std::string error;
    if (!tools::ParseScenario(steps, GetParam().name, scenario, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    std::ostringstream out;
    const bool passed = tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, out);
    EXPECT_TRUE(passed) << out.str();
    return passed;
  }

  TempFolder folder;

 private:
  engine::Config _config;
  std::filesystem::path _content;
  std::unique_ptr<engine::KeyValueStore> _store;
};

std::string Label(const std::string& text) {
  return "expect field LevelLabel Text.text \"" + text + "\"\n";
}

}  // namespace

TEST_P(SavedProgressTest, WhatThePlayerKeeps) {
  const StoreCase& c = GetParam();
  World world;
  world.path = folder / engine::KeyValueStore::fileName;
  SeedFile(world.path, c.file);
  if (c.atStart) c.atStart(world);
  engine::Log::Capture log;
  {
    // The store opens as the game starts; reads that meet a lock give up quickly here.
    engine::KeyValueStore::Default().SetBusyTimeout(20);
    engine::Random::InitState(1);
    engine::Scene scene;
    ASSERT_TRUE(engine::SceneFile::Load(scene, "scenes/main.json").ok());
    ASSERT_TRUE(Play(scene, "wait-until state Menu timeout 5\nwait 1.5\n" + Label(c.menuLabel)));
    if (c.inMenu) c.inMenu(world);
    ASSERT_TRUE(Play(scene,
                     "click TapToStartButton\n"
                     "expect state Gameplay\n"
                     "call GameplayController.FinishGameplay true 2\n"
                     "wait 2.1\n"
                     "expect state FinishSuccess\n" +
                         Label(c.wonLabel) +
                         "wait 0.3\n"
                         "click NextButton\n"
                         "wait 1.2\n"
                         "expect state Menu\n" +
                         Label(c.wonLabel) +  // the next level is the one after the win
                         "key V\n"
                         "wait 3.5\n"
                         "expect field CoinAmount Text.text " +
                         c.coins + "\n"));
    const UI::SaveFailureNotice* notice = scene.FindObjectOfType<UI::SaveFailureNotice>(true);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->HasShown(), c.told);
    if (c.beforeExit) c.beforeExit(world);
  }  // the game closes: the coin counter writes its amount, the store writes what it holds
  engine::KeyValueStore::SetDefault(nullptr);
  world.vfs.Set(FaultyVfs::Fault::None);
  world.Unlock();
  EXPECT_EQ(FileContents(world.path), c.kept) << log.Text();
  // A bad store is never taken for a damaged one: nothing is moved aside.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"prefs.db"});
}

// A win also keeps the level's best under "Stars.<level>": won by a call with none of its cars
// charged, one star.
INSTANTIATE_TEST_SUITE_P(
    BadStores, SavedProgressTest,
    ::testing::Values(
        StoreCase{"Healthy", {{"Level", "597"}, {"Money", "10"}}, {}, {}, {}, "LEVEL 597", "LEVEL 598", "20",
                  false, {{"Level", 598}, {"Money", 20}, {"Stars.597", 1}}},
        // Another process holds the file from the menu on: the level is never read as absent,
        // the win holds in play and is written once the lock frees.
        StoreCase{"LockedDuringPlay", {{"Level", "597"}, {"Money", "10"}}, {}, [](World& w) { w.Lock(); },
                  [](World& w) { w.Unlock(); }, "LEVEL 597", "LEVEL 598", "20", true,
                  {{"Level", 598}, {"Money", 20}, {"Stars.597", 1}}},
        // Locked when the game starts: it plays in memory and leaves the file as it was.
        StoreCase{"LockedAtStart", {{"Level", "597"}, {"Money", "10"}}, [](World& w) { w.Lock(); }, {}, {},
                  "LEVEL 1", "LEVEL 2", "10", true, {{"Level", 597}, {"Money", 10}}},
        StoreCase{"ReadOnlyFile", {{"Level", "597"}, {"Money", "10"}},
                  [](World& w) { w.Fail(FaultyVfs::Fault::ReadOnlyFile); }, {}, {}, "LEVEL 597", "LEVEL 598",
                  "20", true, {{"Level", 597}, {"Money", 10}}},
        // The disk fills during play and has room again before the game closes.
        StoreCase{"DiskFullThenFreed", {{"Level", "597"}, {"Money", "10"}}, {},
                  [](World& w) { w.Fail(FaultyVfs::Fault::DiskFull); },
                  [](World& w) { w.Fail(FaultyVfs::Fault::None); }, "LEVEL 597", "LEVEL 598", "20", true,
                  {{"Level", 598}, {"Money", 20}, {"Stars.597", 1}}},
        // Full to the end: this run's progress is lost, nothing saved before it.
        StoreCase{"DiskFullToTheEnd", {{"Level", "597"}, {"Money", "10"}}, {},
                  [](World& w) { w.Fail(FaultyVfs::Fault::DiskFull); }, {}, "LEVEL 597", "LEVEL 598", "20", true,
                  {{"Level", 597}, {"Money", 10}}},
        StoreCase{"OneBadKey", {{"Level", "597"}, {"Money", "'a lot'"}}, {}, {}, {}, "LEVEL 597", "LEVEL 598",
                  "10", false, {{"Level", 598}, {"Money", 10}, {"Stars.597", 1}}},
        StoreCase{"Overflow", {{"Level", "2147483647"}, {"Money", "2147483647"}}, {}, {}, {}, "LEVEL 2147483647",
                  "LEVEL 2147483647", "2147483647", false,
                  {{"Level", kMost}, {"Money", kMost}, {"Stars.2147483647", 1}}},
        // Played as level 1, left as it is until the win writes the next level.
        StoreCase{"Negative", {{"Level", "-5"}, {"Money", "10"}}, {}, {}, {}, "LEVEL 1", "LEVEL 2", "20", false,
                  {{"Level", 2}, {"Money", 20}, {"Stars.1", 1}}}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST(SavedLevel, OutOfRangeLevelsAreReportedOnceAndLeftUntilTheNextWin) {
  std::unique_ptr<engine::KeyValueStore> saved =
      engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  auto lines = [](const engine::Log::Capture& log, const std::string& fragment) {
    int count = 0;
    for (const engine::LogEntry& entry : log.Entries()) count += entry.text.find(fragment) != std::string::npos;
    return count;
  };
  {
    store.SetInt("Level", -5);
    engine::Log::Capture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    EXPECT_EQ(store.GetInt("Level"), -5);
    EXPECT_EQ(lines(log, "Saved level -5 is not a level"), 1) << log.Text();
    EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), 2);
    EXPECT_EQ(store.GetInt("Level"), 2);
  }
  {
    store.SetInt("Level", std::numeric_limits<int>::max());
    engine::Log::Capture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("Level"), std::numeric_limits<int>::max());
    EXPECT_EQ(lines(log, "is the highest level"), 1) << log.Text();
  }
  engine::KeyValueStore::SetDefault(std::move(saved));
}
