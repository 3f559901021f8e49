#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// One registry for the process: all game code runs on the main thread.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::vector<uint32_t> free;
  uint32_t live = 0;
};

Registry& Objects() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = Objects();
  uint32_t index = 0;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  _handle = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Objects();
  Slot& slot = r.slots[_handle.index];
  slot.object = nullptr;
  ++slot.generation;
  r.free.push_back(_handle.index);
  --r.live;
}

Object* Object::Resolve(ObjectHandle handle) {
  if (handle.index == 0) return nullptr;
  const Registry& r = Objects();
  if (handle.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

uint32_t Object::LiveCount() { return Objects().live; }

}  // namespace engine
