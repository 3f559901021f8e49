#pragma once
// The persistent store of 32-bit integers under string keys (the player's progress and settings),
// kept in one SQLite file in the game's data folder.
//
// Every write is its own committed transaction: when SetInt, DeleteKey or DeleteAll returns, the
// change is on disk (rollback journal, synchronous=FULL) and survives a crash or power loss right
// after. Keys are always bound as parameters, so any text is a key, stored byte for byte.
//
// The game reaches the store through KeyValueStore::Default() (the one process-wide store; the
// game's static accessor classes wrap it). Tests swap in their own with SetDefault(). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  /// File name of the store inside the data folder.
  static constexpr const char* fileName = "prefs.db";

  /// Opens (or creates) the store at `path`, creating missing folders. A file that is not a
  /// readable store is moved aside to "<path>.corrupt-<UTC time>" (kept, never overwritten), one
  /// warning names both paths, and a fresh store takes its place. If no file can be used at all
  /// (a folder that cannot be written), the error is logged and the store lives in memory only.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  /// A store that lives in memory and is gone when destroyed (tests, tools).
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  /// The process-wide store, opened on first use at Config::Current().DataDirectory()/prefs.db.
  static KeyValueStore& Default();
  /// Replaces the process-wide store (tests); returns the previous one, or null if none was open.
  /// Passing null closes it: the next Default() opens the configured file again.
  static std::unique_ptr<KeyValueStore> SetDefault(std::unique_ptr<KeyValueStore> store);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  /// The value under `key`, or `defaultValue` when it is absent (the default is not stored).
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  /// Stores `value` under `key`; true once committed. A failure (disk full) is logged.
  bool SetInt(std::string_view key, int32_t value);
  /// Removes `key` if present; true once committed.
  bool DeleteKey(std::string_view key);
  /// Removes every key in one transaction; true once committed.
  bool DeleteAll();

  /// The file this store lives in; empty for a store in memory.
  const std::string& Path() const { return _path; }

 private:
  KeyValueStore() = default;
  // Configures the connection, checks the file, creates the table and prepares the statements.
  // Returns SQLITE_OK (0), or the SQLite result code with its message in `error`.
  int Prepare(std::string& error);
  bool Step(sqlite3_stmt* statement, std::string_view key, const int32_t* value, const char* action);
  void Close();

  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
