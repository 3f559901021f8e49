// The key-value store in the browser build: the same class as on the desktop, kept by
// engine/services/web/KeyValueStore.js (IndexedDB in a browser, a JSON file under node). Each
// store object is known there by its own address; the SQLite members of the class stay unused.
//
// What changes against the desktop: a write returns once the value is in the store and its
// IndexedDB transaction is on its way (committed within milliseconds, before any later read of
// a reloaded page); a write that fails is known only when IndexedDB says so, a moment later, and
// SavingFails() turns true then. A store whose storage is refused lives in memory, as on the
// desktop. There are no locks: tabs of the game share their writes (KeyValueStore.js), so no
// store is ever in use elsewhere.

#include "engine/services/KeyValueStore.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace {

// Keys cross as (bytes, length): one character per byte on the JS side, so no key is changed.
// Writes why the saved data is not used into `message` (empty when it is).
EM_JS(void, chargelot_store_attach, (uintptr_t handle, const char* path, char* message, size_t size), {
  stringToUTF8(ChargeLotStore.attach(handle, UTF8ToString(path)), message, size);
});
EM_JS(void, chargelot_store_detach, (uintptr_t handle), { ChargeLotStore.detach(handle); });
EM_JS(int, chargelot_store_get, (uintptr_t handle, const char* key, size_t length, int32_t* value), {
  var text = "";
  for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[key + i]);
  var found = ChargeLotStore.get(handle, text);
  if (found === null) return 0;
  HEAP32[value >> 2] = found;
  return 1;
});
EM_JS(int, chargelot_store_set, (uintptr_t handle, const char* key, size_t length, int32_t value), {
  var text = "";
  for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[key + i]);
  return ChargeLotStore.set(handle, text, value) ? 1 : 0;
});
EM_JS(int, chargelot_store_remove, (uintptr_t handle, const char* key, size_t length), {
  var text = "";
  for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[key + i]);
  return ChargeLotStore.remove(handle, text) ? 1 : 0;
});
EM_JS(int, chargelot_store_clear, (uintptr_t handle), { return ChargeLotStore.clear(handle) ? 1 : 0; });
EM_JS(int, chargelot_store_flush, (uintptr_t handle), { return ChargeLotStore.flush(handle) ? 1 : 0; });
EM_JS(int, chargelot_store_pending, (uintptr_t handle), { return ChargeLotStore.pending(handle); });
EM_JS(int, chargelot_store_failing, (uintptr_t handle), { return ChargeLotStore.failing(handle) ? 1 : 0; });

}  // namespace

namespace engine {

namespace {
uintptr_t HandleOf(const KeyValueStore* store) {
  return reinterpret_cast<uintptr_t>(store);
}
}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  char message[512] = {};
  chargelot_store_attach(HandleOf(store.get()), "", message, sizeof message);
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->_path = path;
  store->_requestedPath = path;
  char message[1024] = {};
  chargelot_store_attach(HandleOf(store.get()), path.c_str(), message, sizeof message);
  // "W:..." a bad file was kept aside and a fresh store started; "E:..." memory only.
  if (message[0] == 'W')
    Log::Warning(Format("Saved data at {0} {1}", {path, std::string(message + 2)}));
  if (message[0] == 'E') {
    Log::Error(Format("Saved data at {0} {1}; progress is kept in memory only", {path, std::string(message + 2)}));
    store->_path.clear();
    store->_memoryFallback = true;
  }
  return store;
}

KeyValueStore::~KeyValueStore() {
  chargelot_store_detach(HandleOf(this));
}

bool KeyValueStore::HasKey(std::string_view key) const {
  int32_t value = 0;
  return chargelot_store_get(HandleOf(this), key.data(), key.size(), &value) != 0;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  int32_t value = 0;
  return chargelot_store_get(HandleOf(this), key.data(), key.size(), &value) != 0 ? value : defaultValue;
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
  const bool sent = chargelot_store_set(HandleOf(this), key.data(), key.size(), value) != 0;
  _writeFailing = chargelot_store_failing(HandleOf(this)) != 0;
  return sent && !_writeFailing;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  const bool sent = chargelot_store_remove(HandleOf(this), key.data(), key.size()) != 0;
  _writeFailing = chargelot_store_failing(HandleOf(this)) != 0;
  return sent && !_writeFailing;
}

bool KeyValueStore::DeleteAll() {
  const bool sent = chargelot_store_clear(HandleOf(this)) != 0;
  _writeFailing = chargelot_store_failing(HandleOf(this)) != 0;
  return sent && !_writeFailing;
}

bool KeyValueStore::Flush() {
  const bool done = chargelot_store_flush(HandleOf(this)) != 0;
  _writeFailing = chargelot_store_failing(HandleOf(this)) != 0;
  return done;
}

int KeyValueStore::PendingChanges() const {
  return chargelot_store_pending(HandleOf(this));
}

bool KeyValueStore::TakeSavingFailsNotice() {
  // IndexedDB reports a failed write after the call that made it: asked every frame, this is
  // where the store learns it.
  _writeFailing = chargelot_store_failing(HandleOf(this)) != 0;
  if (_noticeTaken || !SavingFails()) return false;
  _noticeTaken = true;
  return true;
}

void KeyValueStore::SetBusyTimeout(int milliseconds) {
  (void)milliseconds;  // nothing here waits for a lock
}

}  // namespace engine
