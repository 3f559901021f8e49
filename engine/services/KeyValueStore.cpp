// The store every target shares: the default slot. How a store keeps its values is the target's:
// desktop/KeyValueStore.cpp (SQLite), web/KeyValueStore.cpp (IndexedDB through KeyValueStore.js).

#include "engine/services/KeyValueStore.h"

#include "engine/services/Config.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& DefaultSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

}  // namespace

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

}  // namespace engine
