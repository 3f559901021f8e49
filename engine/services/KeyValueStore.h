#pragma once
// The persistent store of 32-bit integers under string keys (the player's progress and settings),
// kept in one SQLite file in the game's data folder.
//
// Every write is its own committed transaction: when SetInt, DeleteKey or DeleteAll returns true,
// the change is on disk (rollback journal, synchronous=FULL) and survives a crash or power loss
// right after. Keys are always bound as parameters, so any text is a key, stored byte for byte.
//
// Nothing the player has is lost to a store that misbehaves:
// - Every value is also kept in memory: the file's contents as they were read at open, and every
//   change since. A read that fails (the file locked by another process beyond the busy timeout,
//   an I/O error) answers with that last value; a failed read is never taken as "absent".
// - A write that fails (disk full, a read-only file or folder, a lock) keeps the change in memory,
//   so reads see it and play goes on; it is written again with the next change (and when the store
//   closes). The first failure of a run of them is logged, and SavingFails() turns true until a
//   write succeeds again.
// - A value that is not a 32-bit integer (a file edited by hand) is dropped with its key, and
//   logged; every other key is kept. A file that is damaged is moved aside whole, as before.
// - One running copy of the game per data folder: the store holds an advisory lock on its folder
//   while it is open. A second process opening the same folder gets a store in memory that never
//   touches the file, and InUseElsewhere() says why (the game refuses to start then).
//
// The game reaches the store through KeyValueStore::Default() (the one process-wide store; the
// game's static accessor classes wrap it). Tests swap in their own with SetDefault(). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  /// File name of the store inside the data folder.
  static constexpr const char* fileName = "prefs.db";
  /// How long one read or write waits for a lock another process holds before it is tried once
  /// more, in milliseconds (so at most twice this before it counts as failed).
  static constexpr int busyTimeoutMs = 1000;

  /// Opens (or creates) the store at `path`, creating missing folders. A file that is not a
  /// readable store is moved aside to "<path>.corrupt-<UTC time>" (kept, never overwritten), one
  /// warning names both paths, and a fresh store takes its place. If no file can be used at all
  /// (a folder that cannot be written, a file locked beyond the busy timeout, a folder another
  /// running copy holds), the error is logged and the store lives in memory only.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  /// A store that lives in memory and is gone when destroyed (tests, tools).
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  /// The process-wide store, opened on first use at Config::Current().DataDirectory()/prefs.db.
  static KeyValueStore& Default();
  /// Replaces the process-wide store (tests); returns the previous one, or null if none was open.
  /// Passing null closes it: the next Default() opens the configured file again.
  static std::unique_ptr<KeyValueStore> SetDefault(std::unique_ptr<KeyValueStore> store);

  /// Tries once more to write changes held in memory; those that still fail are logged as lost.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  /// The value under `key`, or `defaultValue` when it is absent (the default is not stored).
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  /// Stores `value` under `key`; true once committed. On false the value is still what reads
  /// return, and it is written again with the next change.
  bool SetInt(std::string_view key, int32_t value);
  /// Removes `key` if present; true once committed (kept for the next change like SetInt).
  bool DeleteKey(std::string_view key);
  /// Removes every key in one transaction; true once committed (kept for the next change).
  bool DeleteAll();

  /// Writes the changes held in memory now; true when none is left.
  bool Flush();
  /// Changes held in memory that the file does not have yet.
  int PendingChanges() const;

  /// True while progress cannot reach the file: the file could not be opened at all (the store
  /// lives in memory), or the latest write failed. False for a store opened in memory on purpose.
  bool SavingFails() const { return _memoryFallback || _writeFailing; }
  /// True the first time it is called after saving started failing, and never again for this
  /// store: the game tells the player once.
  bool TakeSavingFailsNotice();
  /// True when another running process holds the data folder: nothing was read from the file and
  /// nothing will be written to it.
  bool InUseElsewhere() const { return _inUseElsewhere; }

  /// The file this store lives in; empty for a store in memory.
  const std::string& Path() const { return _path; }
  /// The file this store was opened for: Path(), or the file it could not use.
  const std::string& RequestedPath() const { return _requestedPath; }

  /// Replaces the busy timeout of this store (tests wait less), in milliseconds.
  void SetBusyTimeout(int milliseconds);

 private:
  // What the store knows of one key: its value as last read or written, and whether the file
  // still lacks that change.
  struct Known {
    std::string key;
    int32_t value = 0;
    bool present = false;
    bool pending = false;
  };
  enum class FileRead { Found, Absent, Failed };

  KeyValueStore() = default;
  // Configures the connection, checks the file, creates the table, prepares the statements and
  // reads every key into memory. Returns SQLITE_OK (0), or the SQLite result code with its
  // message in `error`.
  int Prepare(std::string& error);
  // Reads every row into _known; rows whose value is not a 32-bit integer are dropped and logged.
  int LoadAll(std::string& error);
  void Close();
  // The value of `key` in the file (retried once when busy); logs the first failure of a run.
  FileRead ReadFile(std::string_view key, int32_t& value) const;
  Known* Find(std::string_view key) const;
  Known& Remember(std::string_view key) const;
  // Writes every pending change (one transaction when there are several); `action` names the
  // caller's change in the log.
  bool WritePending(const char* action);
  bool TryWritePending(int& code, std::string& message);
  bool StepKey(sqlite3_stmt* statement, std::string_view key, const int32_t* value, int& code);

  std::string _path;
  std::string _requestedPath;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;

  mutable std::vector<Known> _known;
  bool _pendingDeleteAll = false;
  bool _writeFailing = false;
  mutable bool _readFailing = false;
  bool _memoryFallback = false;
  bool _inUseElsewhere = false;
  bool _noticeTaken = false;

  // The data folder this store holds the one-copy lock on.
  bool _holdsFolder = false;
  dev_t _folderDevice = 0;
  ino_t _folderInode = 0;
};

}  // namespace engine
