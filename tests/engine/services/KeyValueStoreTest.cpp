#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <unistd.h>
// The browser build keeps its stores without SQLite (engine/services/web): the tests of the
// SQLite file itself, and the one that forks, are the desktop's alone.
#if !defined(__EMSCRIPTEN__)
#include <sqlite3.h>
#include <sys/wait.h>
#endif

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Config.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

// Keys that would break a store building SQL from text; each must come back byte for byte.
const std::vector<std::string>& AwkwardKeys() {
  static const std::vector<std::string> keys = {
      "Level",
      "'",
      "\"",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1' = '1",
      "a;b;c",
      "?1",
      ":key",
      "%",
      "_",
      "",
      "  spaced  ",
      "back\\slash",
      "M\xc3\xbcnze",
      std::string("nul\0inside", 10),
      std::string(1000, 'k'),
  };
  return keys;
}

// ---- the contract, on a file and in memory ------------------------------------------------------

struct StoreKind {
  const char* name;
  bool onDisk;
  friend void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }
};

class KeyValueStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store = GetParam().onDisk ? KeyValueStore::Open(folder / "prefs.db") : KeyValueStore::OpenInMemory();
    ASSERT_TRUE(store);
  }
  TempFolder folder;
  std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreContract, AbsentKeyReadsTheDefaultWithoutStoringIt) {
  EXPECT_FALSE(store->HasKey("IsVibrationEnabled"));
  EXPECT_EQ(store->GetInt("IsVibrationEnabled", 1), 1);
  EXPECT_EQ(store->GetInt("IsVibrationEnabled"), 0);
  EXPECT_FALSE(store->HasKey("IsVibrationEnabled"));
}

TEST_P(KeyValueStoreContract, SetOverwriteAndDeleteKey) {
  ASSERT_TRUE(store->SetInt("Level", 4));
  EXPECT_TRUE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level", 1), 4);
  ASSERT_TRUE(store->SetInt("Level", 5));
  EXPECT_EQ(store->GetInt("Level", 1), 5);
  ASSERT_TRUE(store->SetInt("Coin", 30));

  ASSERT_TRUE(store->DeleteKey("Level"));
  EXPECT_FALSE(store->HasKey("Level"));
  EXPECT_EQ(store->GetInt("Level", 1), 1);
  EXPECT_EQ(store->GetInt("Coin"), 30);
  EXPECT_TRUE(store->DeleteKey("NeverStored"));
}

TEST_P(KeyValueStoreContract, EveryThirtyTwoBitValueRoundTrips) {
  for (int32_t value :
       {std::numeric_limits<int32_t>::min(), -1, 0, 1, 1000000, std::numeric_limits<int32_t>::max()}) {
    ASSERT_TRUE(store->SetInt("Money", value));
    EXPECT_EQ(store->GetInt("Money", 12345), value);
  }
}

TEST_P(KeyValueStoreContract, DeleteAllRemovesEveryKeyAndTheStoreGoesOn) {
  for (const char* key : {"Level", "Coin", "Money", "IsVibrationEnabled"}) ASSERT_TRUE(store->SetInt(key, 9));
  ASSERT_TRUE(store->DeleteAll());
  for (const char* key : {"Level", "Coin", "Money", "IsVibrationEnabled"})
    EXPECT_FALSE(store->HasKey(key)) << key;
  ASSERT_TRUE(store->SetInt("Level", 2));
  EXPECT_EQ(store->GetInt("Level"), 2);
}

TEST_P(KeyValueStoreContract, AwkwardKeysAreDistinctKeys) {
  const std::vector<std::string>& keys = AwkwardKeys();
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int32_t>(i + 100)));
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i + 100)) << "key #" << i;
  // A prefix of a key with a NUL in it is a different key.
  EXPECT_FALSE(store->HasKey("nul"));
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreContract,
                         ::testing::Values(StoreKind{"File", true}, StoreKind{"Memory", false}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                           return std::string(info.param.name);
                         });

// ---- the file -------------------------------------------------------------------------------------
#if !defined(__EMSCRIPTEN__)

// Every (key, value) row in the file, read with SQLite directly.
std::vector<std::pair<std::string, int>> RowsInFile(const std::string& path) {
  std::vector<std::pair<std::string, int>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY value", -1, &select, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW) {
        const char* text = static_cast<const char*>(sqlite3_column_blob(select, 0));
        const int bytes = sqlite3_column_bytes(select, 0);
        rows.emplace_back(std::string(text != nullptr ? text : "", static_cast<size_t>(bytes)),
                          sqlite3_column_int(select, 1));
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return rows;
}

TEST(KeyValueStoreFile, KeysAreStoredVerbatim) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  const std::vector<std::string>& keys = AwkwardKeys();
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i)));
  }
  const std::vector<std::pair<std::string, int>> rows = RowsInFile(path);
  ASSERT_EQ(rows.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(rows[i].first, keys[i]) << "key #" << i;
    EXPECT_EQ(rows[i].second, static_cast<int>(i));
  }
}

TEST(KeyValueStoreFile, WritesOutliveTheProcessThatMadeThem) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child ends with _exit while the store is still open: no destructor, no flush at exit.
    // Only writes that were committed when their call returned can reach the parent.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    const bool written = store->SetInt("Level", 7) && store->SetInt("Coin", 250) &&
                         store->SetInt("Money", 1) && store->DeleteKey("Money");
    const int vibration = store->GetInt("IsVibrationEnabled", 1);
    _exit(written && vibration == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  EXPECT_EQ(store->GetInt("Level", 1), 7);
  EXPECT_EQ(store->GetInt("Coin"), 250);
  EXPECT_FALSE(store->HasKey("Money"));
  EXPECT_FALSE(store->HasKey("IsVibrationEnabled"));

  // Rollback-journal format (bytes 18 and 19 of the header are 2 in WAL mode) and nothing beside
  // the file once the writes are done.
  const std::string header = TempFolder::ReadFile(path).substr(0, 20);
  ASSERT_EQ(header.size(), 20u);
  EXPECT_EQ(header[18], 1);
  EXPECT_EQ(header[19], 1);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"prefs.db"});
}
#endif

// ---- recovery -------------------------------------------------------------------------------------

std::string Garbage(size_t bytes) {
  std::string out;
  for (size_t i = 0; i < bytes; ++i) out += static_cast<char>("not a database "[i % 15]);
  return out;
}

#if !defined(__EMSCRIPTEN__)
// A real store whose header and schema are intact but whose table page is overwritten: only a
// check of every page notices.
std::string StoreWithDamagedTablePage(const TempFolder& folder) {
  const std::string scratch = folder / "scratch.db";
  {
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(scratch);
    for (int i = 0; i < 20; ++i) store->SetInt("key" + std::to_string(i), i);
  }
  std::string bytes = TempFolder::ReadFile(scratch);
  std::remove(scratch.c_str());
  const size_t pageSize =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  for (size_t i = pageSize; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}
#endif

struct DamageCase {
  const char* name;
  std::function<std::string(const TempFolder&)> makeFile;
  friend void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }
};

class KeyValueStoreRecovery : public ::testing::TestWithParam<DamageCase> {};

TEST_P(KeyValueStoreRecovery, DamagedFileIsKeptAsideAndAFreshStoreWorks) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  const std::string damaged = GetParam().makeFile(folder);
  TempFolder::WriteFile(path, damaged);

  Log::Capture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  ASSERT_EQ(store->Path(), path);
  ASSERT_TRUE(store->SetInt("Level", 3));
  EXPECT_EQ(store->GetInt("Level", 1), 3);

  std::vector<std::string> asides;
  for (const std::string& name : folder.Entries())
    if (name.rfind("prefs.db.corrupt-", 0) == 0) asides.push_back(name);
  ASSERT_EQ(asides.size(), 1u) << ::testing::PrintToString(folder.Entries());
  const std::string aside = folder / asides[0];
  EXPECT_EQ(TempFolder::ReadFile(aside), damaged);

  int reports = 0;
  for (const LogEntry& entry : log.Entries())
    if (entry.text.find(path + " ") != std::string::npos && entry.text.find(aside) != std::string::npos)
      ++reports;
  EXPECT_EQ(reports, 1) << log.Text();

  // The fresh store is a real file: reopened, it holds its value and nothing more is moved.
  store.reset();
  store = KeyValueStore::Open(path);
  EXPECT_EQ(store->GetInt("Level", 1), 3);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"prefs.db", asides[0]}));
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreRecovery,
    ::testing::Values(DamageCase{"Garbage", [](const TempFolder&) { return Garbage(5000); }},
                      DamageCase{"ShortGarbage", [](const TempFolder&) { return Garbage(7); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
#if !defined(__EMSCRIPTEN__)
INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreSqlite, KeyValueStoreRecovery,
    ::testing::Values(DamageCase{"DamagedTablePage", StoreWithDamagedTablePage}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
#endif

TEST(KeyValueStoreRecoveryNames, AnEarlierCopyIsNeverOverwritten) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  // Occupy the names the next few seconds would give, as an earlier recovery would have.
  std::vector<std::string> occupied;
  for (std::time_t t = std::time(nullptr), end = t + 3; t < end; ++t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    occupied.push_back(path + ".corrupt-" + stamp);
    TempFolder::WriteFile(occupied.back(), "earlier copy " + std::to_string(occupied.size()));
  }
  TempFolder::WriteFile(path, Garbage(64));

  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  EXPECT_TRUE(store->SetInt("Level", 2));
  for (size_t i = 0; i < occupied.size(); ++i)
    EXPECT_EQ(TempFolder::ReadFile(occupied[i]), "earlier copy " + std::to_string(i + 1));
  int garbageCopies = 0;
  for (const std::string& name : folder.Entries())
    if (TempFolder::ReadFile(folder / name) == Garbage(64)) ++garbageCopies;
  EXPECT_EQ(garbageCopies, 1);
  EXPECT_EQ(folder.Entries().size(), occupied.size() + 2);
}

// ---- the process-wide store ----------------------------------------------------------------------

TEST(KeyValueStoreDefault, OpensInTheConfiguredFolderAndTestsCanReplaceIt) {
  TempFolder folder;
  const Config saved = Config::Current();
  std::unique_ptr<KeyValueStore> before = KeyValueStore::SetDefault(nullptr);
  Config::Current().dataDirectory = folder / "profile/two";

  ASSERT_TRUE(KeyValueStore::Default().SetInt("Level", 6));
  EXPECT_EQ(KeyValueStore::Default().Path(), folder / "profile/two/prefs.db");
  EXPECT_TRUE(std::filesystem::exists(folder / "profile/two/prefs.db"));

  std::unique_ptr<KeyValueStore> onDisk = KeyValueStore::SetDefault(KeyValueStore::OpenInMemory());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->Path(), folder / "profile/two/prefs.db");
  EXPECT_EQ(KeyValueStore::Default().GetInt("Level", 1), 1);
  EXPECT_TRUE(KeyValueStore::Default().Path().empty());

  KeyValueStore::SetDefault(nullptr);
  EXPECT_EQ(KeyValueStore::Default().GetInt("Level", 1), 6);

  KeyValueStore::SetDefault(std::move(before));
  Config::Current() = saved;
}

}  // namespace
