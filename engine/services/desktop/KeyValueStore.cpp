#include "engine/services/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One table; the CHECK keeps every stored value a 32-bit integer even if the file is edited by hand.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kDeleteNullKey = "DELETE FROM prefs WHERE key IS NULL";

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// mkdir -p; folders it creates are private to the user, as the XDG rules ask for data folders.
bool CreateFolders(const std::string& folder) {
  if (folder.empty()) return true;
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

enum class MoveResult { Moved, TargetExists, Failed };

// Renames `from` to `to` unless `to` exists. link() fails on an existing target, so no check-then-
// rename race can ever overwrite an earlier copy; rename() is the fallback for file systems
// without hard links.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return MoveResult::Moved;
  }
  if (errno == EEXIST) return MoveResult::TargetExists;
  if (FileExists(to)) return MoveResult::TargetExists;
  return ::rename(from.c_str(), to.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves the unreadable file out of the way; returns its new name, or empty when it could not be
// moved. SQLite has already rolled back or removed a journal it could read; one it left behind
// goes along, or it would be played back into the fresh store.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string aside;
  for (int attempt = 1; attempt <= 1000 && aside.empty(); ++attempt) {
    const std::string candidate = attempt == 1 ? base : base + "-" + ToString(attempt);
    // A sidecar of an earlier copy under this name also makes the name taken.
    if (FileExists(candidate + "-journal") || FileExists(candidate + "-wal")) continue;
    const MoveResult result = MoveWithoutReplacing(path, candidate);
    if (result == MoveResult::Failed) return std::string();
    if (result == MoveResult::Moved) aside = candidate;
  }
  if (aside.empty()) return aside;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string sidecar = path + suffix;
    if (FileExists(sidecar)) MoveWithoutReplacing(sidecar, aside + suffix);
  }
  return aside;
}

// The file itself is at fault (not the disk, not another process holding a lock).
bool IsUnreadableFile(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table of another shape: the file is not one of our stores
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_SCHEMA:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// The findings of quick_check that concern single rows (a value a hand edit put in past the
// table's CHECK or NOT NULL), not the file: the rows are dropped one by one, the file is kept.
bool IsRowFinding(std::string_view finding) {
  return finding.rfind("CHECK constraint failed in prefs", 0) == 0 || finding.rfind("NULL value in prefs.", 0) == 0;
}

// A lock on a shared file that lasts beyond the busy timeout; worth one more try.
bool IsBusy(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A stored value as a log line can show it: its type and up to 40 bytes of its text.
std::string DescribeColumn(sqlite3_stmt* statement, int column) {
  static const char* const kTypes[] = {"", "an integer", "a real number", "text", "a blob", "null"};
  const int type = sqlite3_column_type(statement, column);
  std::string text = type == SQLITE_NULL ? std::string("NULL") : std::string(kTypes[type]);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_TEXT) {
    const unsigned char* bytes = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (bytes != nullptr)
      text += " " + std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::min(size, 40)));
  }
  return text;
}

// ---- one running copy per data folder ----------------------------------------------------------
// An advisory lock (flock) on the data folder itself: no file is added beside the store, the lock
// is independent of SQLite's own locks on the file, and the kernel drops it when the process ends
// however it ends. Stores of one process share the lock (tests open a folder twice).

struct HeldFolder {
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;
  int users = 0;
};

// Never destroyed: the process-wide store may close during static destruction, after a plain
// static here would be gone.
std::vector<HeldFolder>& HeldFolders() {
  static auto* folders = new std::vector<HeldFolder>();
  return *folders;
}

enum class FolderLock { Held, InUse, Unsupported };

FolderLock LockFolder(const std::string& folder, dev_t& device, ino_t& inode) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock::Unsupported;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return FolderLock::Unsupported;
  }
  device = info.st_dev;
  inode = info.st_ino;
  for (HeldFolder& held : HeldFolders()) {
    if (held.device == device && held.inode == inode) {
      ::close(fd);
      ++held.users;
      return FolderLock::Held;
    }
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // A file system without flock (some network mounts) cannot tell; the store goes on unlocked.
    return error == EWOULDBLOCK ? FolderLock::InUse : FolderLock::Unsupported;
  }
  HeldFolders().push_back({device, inode, fd, 1});
  return FolderLock::Held;
}

void UnlockFolder(dev_t device, ino_t inode) {
  std::vector<HeldFolder>& folders = HeldFolders();
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].device != device || folders[i].inode != inode) continue;
    if (--folders[i].users == 0) {
      ::close(folders[i].fd);  // closing the only descriptor releases the lock
      folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}

std::string_view NonNullKey(std::string_view key) {
  // An empty string_view may carry a null pointer, which SQLite would bind as NULL, not "".
  return key.data() != nullptr ? key : std::string_view("", 0);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  // No file behind it: the values kept in memory are the whole store.
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  // Progress that cannot reach the file is still kept for this run, and the player is told.
  auto inMemory = [&path]() {
    std::unique_ptr<KeyValueStore> store = OpenInMemory();
    store->_requestedPath = path;
    store->_memoryFallback = true;
    return store;
  };
  const std::string folder = FolderOf(path);
  if (!CreateFolders(folder)) {
    Log::Error(Format("Could not create the data folder {0} ({1}); progress is kept in memory only",
                      {folder, std::strerror(errno)}));
    return inMemory();
  }
  dev_t device = 0;
  ino_t inode = 0;
  const FolderLock lock = LockFolder(folder, device, inode);
  if (lock == FolderLock::InUse) {
    Log::Error(Format("Saved data at {0} is in use by another running copy of the game; nothing is read "
                      "from it or written to it by this one",
                      {path}));
    std::unique_ptr<KeyValueStore> store = inMemory();
    store->_inUseElsewhere = true;
    return store;
  }
  // Every return below hands the lock to a store, or gives it back.
  auto locked = [&](std::unique_ptr<KeyValueStore> store) {
    if (lock != FolderLock::Held) return store;
    store->_holdsFolder = true;
    store->_folderDevice = device;
    store->_folderInode = inode;
    return store;
  };

  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->_path = path;
    store->_requestedPath = path;
    std::string error;
    int code =
        sqlite3_open_v2(path.c_str(), &store->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) code = store->Prepare(error);
    if (code == SQLITE_OK) return locked(std::move(store));
    if (error.empty()) error = sqlite3_errstr(code);
    store->Close();

    if (attempt == 0 && FileExists(path) && IsUnreadableFile(code)) {
      const std::string aside = MoveAside(path);
      if (aside.empty()) {
        Log::Error(
            Format("Saved data at {0} could not be read ({1}) nor moved aside ({2}); progress is kept "
                   "in memory only",
                   {path, error, std::strerror(errno)}));
        return locked(inMemory());
      }
      Log::Warning(
          Format("Saved data at {0} could not be read ({1}); it was kept as {2} and a fresh store "
                 "was started",
                 {path, error, aside}));
      continue;
    }
    Log::Error(
        Format("Could not open saved data at {0} ({1}); progress is kept in memory only", {path, error}));
    return locked(inMemory());
  }
  return locked(inMemory());
}

KeyValueStore::~KeyValueStore() {
  if (PendingChanges() > 0 && !WritePending("write the last changes")) {
    std::string keys;
    for (const Known& known : _known) {
      if (!known.pending) continue;
      if (!keys.empty()) keys += ", ";
      keys += "\"" + known.key + "\"";
    }
    if (_pendingDeleteAll) keys += keys.empty() ? "deleting every key" : " and deleting every key";
    Log::Error(Format("Saved data at {0}: these changes could not be written and are lost: {1}", {_path, keys}));
  }
  Close();
  if (_holdsFolder) UnlockFolder(_folderDevice, _folderInode);
}

void KeyValueStore::SetBusyTimeout(int milliseconds) {
  if (_db != nullptr) sqlite3_busy_timeout(_db, milliseconds);
}

int KeyValueStore::Prepare(std::string& error) {
  sqlite3_busy_timeout(_db, busyTimeoutMs);
  auto fail = [&]() {
    error = sqlite3_errmsg(_db);
    return sqlite3_extended_errcode(_db);
  };

  // A rollback journal, not WAL: the store is written a few times per level, so WAL's cheaper
  // commits buy nothing, while one file at rest (no -wal/-shm beside it) keeps moving a bad file
  // aside exact and works on file systems without shared memory. synchronous=FULL syncs the
  // journal and the file before a commit returns: a returned write survives a power cut.
  if (sqlite3_exec(_db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  if (sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();

  // Reading the schema alone can miss damaged pages; quick_check reads every page (the store is
  // a few kilobytes, so this costs well under a millisecond at start-up). Damage comes back as
  // rows of findings, not as an error code; findings about single rows are left to LoadAll.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail();
  int code = SQLITE_OK;
  std::string damage;
  for (;;) {
    code = sqlite3_step(check);
    if (code != SQLITE_ROW) break;
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    const std::string_view text = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    if (text == "ok" || IsRowFinding(text)) continue;
    if (!damage.empty()) damage += "; ";
    damage += text;
  }
  code = code == SQLITE_DONE ? SQLITE_OK : fail();
  sqlite3_finalize(check);
  if (code != SQLITE_OK) return code;
  if (!damage.empty()) {
    error = damage;
    return SQLITE_CORRUPT;
  }

  if (sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (auto [sql, statement] : {std::pair{kSelect, &_select}, std::pair{kUpsert, &_upsert},
                                std::pair{kDelete, &_delete}, std::pair{kDeleteAll, &_deleteAll}}) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
      return fail();
  }
  return LoadAll(error);
}

int KeyValueStore::LoadAll(std::string& error) {
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(_db, kSelectAll, -1, &all, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(_db);
    return sqlite3_extended_errcode(_db);
  }
  struct Bad {
    bool hasKey = false;
    std::string key;
    std::string value;
  };
  std::vector<Bad> bad;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(all)) == SQLITE_ROW) {
    const char* text = static_cast<const char*>(sqlite3_column_blob(all, 0));
    std::string key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(all, 0)));
    const bool hasKey = sqlite3_column_type(all, 0) != SQLITE_NULL;
    const sqlite3_int64 value = sqlite3_column_int64(all, 1);
    if (hasKey && sqlite3_column_type(all, 1) == SQLITE_INTEGER && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      _known.push_back({std::move(key), static_cast<int32_t>(value), true, false});
    } else {
      bad.push_back({hasKey, std::move(key), DescribeColumn(all, 1)});
    }
  }
  if (code != SQLITE_DONE) {
    error = sqlite3_errmsg(_db);
    code = sqlite3_extended_errcode(_db);
    sqlite3_finalize(all);
    return code;
  }
  sqlite3_finalize(all);

  for (const Bad& row : bad) {
    int result = SQLITE_OK;
    const bool dropped = row.hasKey ? StepKey(_delete, row.key, nullptr, result)
                                    : sqlite3_exec(_db, kDeleteNullKey, nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string what = row.hasKey ? "the value under \"" + row.key + "\"" : std::string("a row without a key");
    Log::Warning(Format("Saved data at {0}: {1} is not a 32-bit integer ({2}); {3}, every other key is kept",
                        {_path, what, row.value,
                         dropped ? "it was dropped" : "it is ignored (it could not be removed from the file)"}));
  }
  return SQLITE_OK;
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (_db != nullptr) sqlite3_close(_db);
  _db = nullptr;
}

KeyValueStore::Known* KeyValueStore::Find(std::string_view key) const {
  key = NonNullKey(key);
  for (Known& known : _known)
    if (known.key == key) return &known;
  return nullptr;
}

KeyValueStore::Known& KeyValueStore::Remember(std::string_view key) const {
  if (Known* known = Find(key)) return *known;
  key = NonNullKey(key);
  _known.push_back({std::string(key), 0, false, false});
  return _known.back();
}

KeyValueStore::FileRead KeyValueStore::ReadFile(std::string_view key, int32_t& value) const {
  key = NonNullKey(key);
  int code = SQLITE_OK;
  bool wrongType = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_bind_text64(_select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    code = sqlite3_step(_select);
    if (code == SQLITE_ROW) {
      const sqlite3_int64 stored = sqlite3_column_int64(_select, 0);
      wrongType = sqlite3_column_type(_select, 0) != SQLITE_INTEGER ||
                  stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max();
      value = static_cast<int32_t>(stored);
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    if (!IsBusy(code)) break;
  }
  if ((code == SQLITE_ROW && !wrongType) || code == SQLITE_DONE) {
    if (_readFailing) Log::Info(Format("Saved data at {0} can be read again", {_path}));
    _readFailing = false;
    return code == SQLITE_ROW ? FileRead::Found : FileRead::Absent;
  }
  if (!_readFailing) {
    const std::string reason = wrongType ? std::string("not a 32-bit integer") : std::string(sqlite3_errmsg(_db));
    Log::Error(Format("Saved data at {0}: could not read \"{1}\" ({2}); the value read last is used and "
                      "nothing is written in its place",
                      {_path, key, reason}));
  }
  _readFailing = true;
  return FileRead::Failed;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  const Known* known = Find(key);
  if (_db == nullptr || (known != nullptr && known->pending)) return known != nullptr && known->present;
  if (_pendingDeleteAll) return false;
  int32_t value = 0;
  switch (ReadFile(key, value)) {
    case FileRead::Found: {
      Known& remembered = Remember(key);
      remembered.value = value;
      remembered.present = true;
      return true;
    }
    case FileRead::Absent:
      if (Known* stale = Find(key)) stale->present = false;
      return false;
    case FileRead::Failed:
      break;
  }
  return known != nullptr && known->present;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return HasKey(key) ? Find(key)->value : defaultValue;
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Known& known = Remember(key);
  known.value = value;
  known.present = true;
  known.pending = true;
  return WritePending("store a value");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  Known& known = Remember(key);
  known.present = false;
  known.pending = true;
  return WritePending("delete a key");
}

bool KeyValueStore::DeleteAll() {
  _known.clear();
  _pendingDeleteAll = true;
  return WritePending("delete every key");
}

bool KeyValueStore::Flush() {
  return WritePending("write the changes held in memory");
}

int KeyValueStore::PendingChanges() const {
  int count = _pendingDeleteAll ? 1 : 0;
  for (const Known& known : _known) count += known.pending ? 1 : 0;
  return count;
}

bool KeyValueStore::TakeSavingFailsNotice() {
  if (_noticeTaken || !SavingFails()) return false;
  _noticeTaken = true;
  return true;
}

bool KeyValueStore::StepKey(sqlite3_stmt* statement, std::string_view key, const int32_t* value, int& code) {
  key = NonNullKey(key);
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (value != nullptr) sqlite3_bind_int(statement, 2, *value);
  code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE;
}

bool KeyValueStore::TryWritePending(int& code, std::string& message) {
  const int pending = PendingChanges();
  // One change commits on its own; several (earlier failures caught up) commit together or not at all.
  const bool transaction = pending > 1;
  auto failed = [&]() {
    code = sqlite3_extended_errcode(_db);
    message = sqlite3_errmsg(_db);
    if (transaction) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (transaction && sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  if (_pendingDeleteAll) {
    code = sqlite3_step(_deleteAll);
    sqlite3_reset(_deleteAll);
    if (code != SQLITE_DONE) return failed();
  }
  for (Known& known : _known) {
    if (!known.pending) continue;
    const bool ok = known.present ? StepKey(_upsert, known.key, &known.value, code)
                                  : StepKey(_delete, known.key, nullptr, code);
    if (!ok) return failed();
  }
  if (transaction && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  code = SQLITE_OK;
  return true;
}

bool KeyValueStore::WritePending(const char* action) {
  if (_db == nullptr) {
    // In memory only: the values kept are the store; nothing more can be done with them.
    for (Known& known : _known) known.pending = false;
    _pendingDeleteAll = false;
    return !_memoryFallback;
  }
  if (PendingChanges() == 0) return true;
  int code = SQLITE_OK;
  std::string message;
  bool written = TryWritePending(code, message);
  if (!written && IsBusy(code)) written = TryWritePending(code, message);
  if (!written) {
    if (!_writeFailing)
      Log::Error(Format("Saved data at {0}: could not {1} ({2}); the change is kept in memory and written "
                        "again with the next change",
                        {_path, action, message}));
    _writeFailing = true;
    return false;
  }
  const int caughtUp = PendingChanges();
  for (Known& known : _known) known.pending = false;
  _pendingDeleteAll = false;
  if (_writeFailing)
    Log::Info(Format("Saved data at {0} can be written again; {1} changes held in memory were written",
                     {_path, ToString(caughtUp)}));
  _writeFailing = false;
  return true;
}

}  // namespace engine
