#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/Config.h"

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

// How long a write waits for another running copy of the game to finish its own, in milliseconds.
constexpr int kBusyTimeoutMs = 2000;

std::unique_ptr<KeyValueStore>& DefaultSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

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

std::string_view NonNullKey(std::string_view key) {
  // An empty string_view may carry a null pointer, which SQLite would bind as NULL, not "".
  return key.data() != nullptr ? key : std::string_view("", 0);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  std::string error;
  if (sqlite3_open_v2(":memory:", &store->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      store->Prepare(error) != SQLITE_OK) {
    // Only memory exhaustion gets here; the store still answers, with defaults.
    Log::Error(Format("Could not create a key-value store in memory: {0}", {error}));
  }
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (!CreateFolders(folder)) {
    Log::Error(Format("Could not create the data folder {0} ({1}); progress is kept in memory only",
                      {folder, std::strerror(errno)}));
    return OpenInMemory();
  }

  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->_path = path;
    std::string error;
    int code =
        sqlite3_open_v2(path.c_str(), &store->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) code = store->Prepare(error);
    if (code == SQLITE_OK) return store;
    if (error.empty()) error = sqlite3_errstr(code);
    store->Close();

    if (attempt == 0 && FileExists(path) && IsUnreadableFile(code)) {
      const std::string aside = MoveAside(path);
      if (aside.empty()) {
        Log::Error(
            Format("Saved data at {0} could not be read ({1}) nor moved aside ({2}); progress is kept "
                   "in memory only",
                   {path, error, std::strerror(errno)}));
        return OpenInMemory();
      }
      Log::Warning(
          Format("Saved data at {0} could not be read ({1}); it was kept as {2} and a fresh store "
                 "was started",
                 {path, error, aside}));
      continue;
    }
    Log::Error(
        Format("Could not open saved data at {0} ({1}); progress is kept in memory only", {path, error}));
    return OpenInMemory();
  }
  return OpenInMemory();
}

KeyValueStore& KeyValueStore::Default() {
  std::unique_ptr<KeyValueStore>& slot = DefaultSlot();
  if (!slot) slot = Open(Config::Current().DataDirectory() + "/" + fileName);
  return *slot;
}

std::unique_ptr<KeyValueStore> KeyValueStore::SetDefault(std::unique_ptr<KeyValueStore> store) {
  std::unique_ptr<KeyValueStore> previous = std::move(DefaultSlot());
  DefaultSlot() = std::move(store);
  return previous;
}

KeyValueStore::~KeyValueStore() {
  Close();
}

int KeyValueStore::Prepare(std::string& error) {
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  auto fail = [&]() {
    error = sqlite3_errmsg(_db);
    return sqlite3_extended_errcode(_db);
  };

  // A rollback journal, not WAL: the store is written a few times per level, so WAL's cheaper
  // commits buy nothing, while one file at rest (no -wal/-shm beside it) keeps moving a bad file
  // aside exact and works on file systems without shared memory. synchronous=FULL syncs the
  // journal and the file before a commit returns: a returned write survives a power cut.
  if (!_path.empty() &&
      sqlite3_exec(_db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail();
  if (sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();

  // Reading the schema alone can miss damaged pages; quick_check reads every page (the store is
  // a few kilobytes, so this costs well under a millisecond at start-up).
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail();
  int code = sqlite3_step(check);
  if (code == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    const char* text = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    // Damage comes back as rows of findings, not as an error code.
    if (std::strcmp(text, "ok") != 0) {
      error = text;
      sqlite3_finalize(check);
      return SQLITE_CORRUPT;
    }
    code = SQLITE_OK;
  } else {
    code = fail();
  }
  sqlite3_finalize(check);
  if (code != SQLITE_OK) return code;

  if (sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (auto [sql, statement] : {std::pair{kSelect, &_select}, std::pair{kUpsert, &_upsert},
                                std::pair{kDelete, &_delete}, std::pair{kDeleteAll, &_deleteAll}}) {
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
      return fail();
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

bool KeyValueStore::Step(sqlite3_stmt* statement, std::string_view key, const int32_t* value,
                         const char* action) {
  if (statement == nullptr) return false;
  key = NonNullKey(key);
  sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (value != nullptr) sqlite3_bind_int(statement, 2, *value);
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (code == SQLITE_DONE) return true;
  Log::Error(Format("Saved data: could not {0} ({1})", {action, sqlite3_errmsg(_db)}));
  return false;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  if (_select == nullptr) return false;
  key = NonNullKey(key);
  sqlite3_bind_text64(_select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const bool found = sqlite3_step(_select) == SQLITE_ROW;
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return found;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (_select == nullptr) return defaultValue;
  key = NonNullKey(key);
  sqlite3_bind_text64(_select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  int32_t result = defaultValue;
  const int code = sqlite3_step(_select);
  if (code == SQLITE_ROW) {
    const sqlite3_int64 stored = sqlite3_column_int64(_select, 0);
    if (stored >= std::numeric_limits<int32_t>::min() && stored <= std::numeric_limits<int32_t>::max())
      result = static_cast<int32_t>(stored);
  } else if (code != SQLITE_DONE) {
    Log::Error(Format("Saved data: could not read a value ({0})", {sqlite3_errmsg(_db)}));
  }
  sqlite3_reset(_select);
  sqlite3_clear_bindings(_select);
  return result;
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
  return Step(_upsert, key, &value, "store a value");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  return Step(_delete, key, nullptr, "delete a key");
}

bool KeyValueStore::DeleteAll() {
  if (_deleteAll == nullptr) return false;
  const int code = sqlite3_step(_deleteAll);
  sqlite3_reset(_deleteAll);
  if (code == SQLITE_DONE) return true;
  Log::Error(Format("Saved data: could not delete every key ({0})", {sqlite3_errmsg(_db)}));
  return false;
}

}  // namespace engine
