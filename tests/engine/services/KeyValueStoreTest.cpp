#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <unistd.h>
// The browser build keeps its stores without SQLite (engine/services/web): the tests of the
// SQLite file itself, and the one that forks, are the desktop's alone.
#if !defined(__EMSCRIPTEN__)
#include <sqlite3.h>
#include <sys/wait.h>
#endif

#include <csignal>
#include <ctime>
#include <map>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Config.h"
#if !defined(__EMSCRIPTEN__)
#include "tests/engine/services/FaultyVfs.h"
#endif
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

// ---- contention and failure ----------------------------------------------------------------------
#if !defined(__EMSCRIPTEN__)

// Every (key, value) of the file as a map, read with SQLite directly.
std::map<std::string, int> FileContents(const std::string& path) {
  std::map<std::string, int> out;
  for (const auto& [key, value] : RowsInFile(path)) out[key] = value;
  return out;
}

void Seed(const std::string& path, std::initializer_list<std::pair<const char*, int32_t>> values) {
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  for (const auto& [key, value] : values) ASSERT_TRUE(store->SetInt(key, value));
}

// Another connection to the file holding an exclusive lock, as another process would while it
// writes: nobody else can read or write until it lets go.
class Blocker {
 public:
  explicit Blocker(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
    _locked = sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Blocker() {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(_db);
  }
  bool locked() const { return _locked; }

 private:
  sqlite3* _db = nullptr;
  bool _locked = false;
};

// Error lines naming `path` (and containing `fragment`).
int ErrorsAbout(const Log::Capture& log, const std::string& path, const std::string& fragment = "") {
  int count = 0;
  for (const LogEntry& entry : log.Entries())
    if (entry.level == LogLevel::Error && entry.text.find(path) != std::string::npos &&
        entry.text.find(fragment) != std::string::npos)
      ++count;
  return count;
}

struct Faults {
  std::string path;
  FaultyVfs vfs;
  std::unique_ptr<Blocker> blocker;
  void Lock() {
    blocker = std::make_unique<Blocker>(path);
    ASSERT_TRUE(blocker->locked());
  }
};

struct FaultCase {
  const char* name;
  std::function<void(Faults&)> beforeOpen;  // what the file is like when the game starts
  std::function<void(Faults&)> duringPlay;  // what goes wrong once it runs
  std::function<void(Faults&)> clear;       // the fault goes away (the lock freed, space made)
  int32_t levelSeen;                        // the level the game reads while it goes wrong
  std::map<std::string, int> fileAfter;     // the file once the game has closed
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class KeyValueStoreFaults : public ::testing::TestWithParam<FaultCase> {};

// The file holds level 597 and 10 coins. While the fault lasts the player wins a level (598) and
// earns a coin (11); then the fault goes away and the next change (a third key) is made.
TEST_P(KeyValueStoreFaults, AFailedReadIsNeverAbsentAndAFailedWriteWaitsForTheNextChange) {
  const FaultCase& c = GetParam();
  TempFolder folder;
  Faults faults;
  faults.path = folder / "prefs.db";
  Seed(faults.path, {{"Level", 597}, {"Money", 10}});

  Log::Capture log;
  if (c.beforeOpen) c.beforeOpen(faults);
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(faults.path);
  store->SetBusyTimeout(20);
  if (c.duringPlay) c.duringPlay(faults);

  EXPECT_EQ(store->GetInt("Level", 1), c.levelSeen);
  EXPECT_TRUE(store->HasKey("Money") || c.levelSeen == 1);
  EXPECT_FALSE(store->SetInt("Level", c.levelSeen + 1));
  // The win holds in play although the file did not take it.
  EXPECT_EQ(store->GetInt("Level", 1), c.levelSeen + 1);
  EXPECT_FALSE(store->SetInt("Money", store->GetInt("Money") + 1));
  EXPECT_TRUE(store->SavingFails());
  EXPECT_TRUE(store->TakeSavingFailsNotice());
  EXPECT_FALSE(store->TakeSavingFailsNotice());
  // Logged once however often it failed: the first failed write (or the failed open), and the
  // first failed read if reads failed too.
  const int readErrors = ErrorsAbout(log, faults.path, "could not read");
  EXPECT_LE(readErrors, 1) << log.Text();
  EXPECT_EQ(ErrorsAbout(log, faults.path) - readErrors, 1) << log.Text();

  c.clear(faults);
  store->SetInt("Coin", 1);
  EXPECT_EQ(store->GetInt("Level", 1), c.levelSeen + 1);
  store.reset();
  faults.vfs.Set(FaultyVfs::Fault::None);
  EXPECT_EQ(FileContents(faults.path), c.fileAfter);
  // Nothing was taken for damage.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"prefs.db"});
}

void Unlock(Faults& f) { f.blocker.reset(); }
void Heal(Faults& f) { f.vfs.Set(FaultyVfs::Fault::None); }

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreFaults,
    ::testing::Values(
        // Another process holds the file while the game plays: reads answer with the values read
        // last, the win waits in memory and is written with the change after the lock frees.
        FaultCase{"LockedDuringPlay", {}, [](Faults& f) { f.Lock(); }, Unlock, 597,
                  {{"Level", 598}, {"Money", 11}, {"Coin", 1}}},
        FaultCase{"DiskFull", {}, [](Faults& f) { f.vfs.Set(FaultyVfs::Fault::DiskFull); }, Heal, 597,
                  {{"Level", 598}, {"Money", 11}, {"Coin", 1}}},
        FaultCase{"ReadOnlyFolder", {}, [](Faults& f) { f.vfs.Set(FaultyVfs::Fault::ReadOnlyFolder); }, Heal,
                  597, {{"Level", 598}, {"Money", 11}, {"Coin", 1}}},
        // A file without write permission: play goes on from the saved level, the file keeps it.
        FaultCase{"ReadOnlyFile", [](Faults& f) { f.vfs.Set(FaultyVfs::Fault::ReadOnlyFile); }, {}, Heal, 597,
                  {{"Level", 597}, {"Money", 10}}},
        // Locked when the game starts: it plays in memory and never writes over the file.
        FaultCase{"LockedAtStart", [](Faults& f) { f.Lock(); }, {}, Unlock, 1, {{"Level", 597}, {"Money", 10}}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(KeyValueStoreFaults, HeldChangesAreWrittenTogetherOnceWritingWorksAgain) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  Seed(path, {{"Level", 5}, {"Coin", 3}, {"Money", 7}});
  FaultyVfs vfs;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  Log::Capture log;
  vfs.Set(FaultyVfs::Fault::DiskFull);
  EXPECT_FALSE(store->SetInt("Level", 6));
  EXPECT_FALSE(store->DeleteKey("Coin"));
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_FALSE(store->SetInt("Level", 7));
  // Reads follow the changes held in memory, not the file.
  EXPECT_EQ(store->GetInt("Level", 1), 7);
  EXPECT_FALSE(store->HasKey("Money"));
  EXPECT_EQ(store->PendingChanges(), 2);  // delete every key, then Level = 7
  EXPECT_EQ(FileContents(path), (std::map<std::string, int>{{"Coin", 3}, {"Level", 5}, {"Money", 7}}));

  vfs.Set(FaultyVfs::Fault::None);
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->SavingFails());
  EXPECT_EQ(store->PendingChanges(), 0);
  EXPECT_EQ(FileContents(path), (std::map<std::string, int>{{"Level", 7}}));
  EXPECT_TRUE(log.Contains("can be written again")) << log.Text();
}

TEST(KeyValueStoreFaults, ChangesStillHeldWhenTheStoreClosesAreLoggedAsLost) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  Seed(path, {{"Level", 5}});
  FaultyVfs vfs;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  vfs.Set(FaultyVfs::Fault::DiskFull);
  store->SetInt("Money", 40);
  Log::Capture log;
  store.reset();
  EXPECT_TRUE(log.Contains("could not be written and are lost: \"Money\"")) << log.Text();
  vfs.Set(FaultyVfs::Fault::None);
  EXPECT_EQ(FileContents(path), (std::map<std::string, int>{{"Level", 5}}));
}

// A hand-edited file: values SQLite's CHECK would never let the store write.
TEST(KeyValueStoreBadValues, OnlyTheBadKeysAreDroppedAndLogged) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  Seed(path, {{"Level", 5}, {"IsVibrationEnabled", 0}});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints = ON;"
                         "INSERT INTO prefs VALUES ('Money', 'a lot'), ('Coin', 99999999999), ('Speed', 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  Log::Capture log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
  EXPECT_EQ(store->GetInt("Level", 1), 5);
  EXPECT_EQ(store->GetInt("IsVibrationEnabled", 1), 0);
  for (const char* key : {"Money", "Coin", "Speed"}) EXPECT_FALSE(store->HasKey(key)) << key;
  for (const char* fragment : {"\"Money\" is not a 32-bit integer (text a lot)",
                               "\"Coin\" is not a 32-bit integer (an integer 99999999999)",
                               "\"Speed\" is not a 32-bit integer (a real number 1.5)"})
    EXPECT_TRUE(log.Contains(fragment)) << fragment << "\n" << log.Text();
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"prefs.db"});  // nothing moved aside
  EXPECT_TRUE(store->SetInt("Money", 3));
  store.reset();
  EXPECT_EQ(FileContents(path), (std::map<std::string, int>{{"IsVibrationEnabled", 0}, {"Level", 5}, {"Money", 3}}));
}

// Two running copies of the game on one data folder: the second gets a store in memory, told why,
// and the file keeps exactly what the first one writes.
TEST(KeyValueStoreTwoProcesses, TheSecondCopyNeverTouchesTheFile) {
  TempFolder folder;
  const std::string path = folder / "prefs.db";
  Seed(path, {{"Level", 597}});
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first copy: opens the folder, says so, and plays until told to stop.
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    const bool ok = !store->InUseElsewhere() && store->GetInt("Level", 1) == 597;
    char byte = ok ? 'y' : 'n';
    if (write(toParent[1], &byte, 1) != 1) _exit(2);
    if (read(toChild[0], &byte, 1) != 1) _exit(2);
    const bool wrote = store->SetInt("Level", 598);
    store.reset();
    _exit(ok && wrote ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(read(toParent[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');

  Log::Capture log;
  {
    std::unique_ptr<KeyValueStore> second = KeyValueStore::Open(path);
    EXPECT_TRUE(second->InUseElsewhere());
    EXPECT_TRUE(second->SavingFails());
    EXPECT_TRUE(second->Path().empty());
    EXPECT_EQ(second->RequestedPath(), path);
    // It plays from nothing, in memory, and its writes go nowhere.
    EXPECT_FALSE(second->HasKey("Level"));
    second->SetInt("Level", 1);
    second->SetInt("Money", 500);
  }
  EXPECT_TRUE(log.Contains("in use by another running copy")) << log.Text();

  byte = 'g';
  ASSERT_EQ(write(toChild[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileContents(path), (std::map<std::string, int>{{"Level", 598}}));

  // Once the first copy has gone, the folder is free again.
  std::unique_ptr<KeyValueStore> later = KeyValueStore::Open(path);
  EXPECT_FALSE(later->InUseElsewhere());
  EXPECT_EQ(later->GetInt("Level", 1), 598);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

#endif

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
