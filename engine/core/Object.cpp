#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace detail {
ObjectSlot* g_objectSlots = nullptr;
uint32_t g_objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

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

// The inline Resolve reads the slots through these; kept current whenever the slots move or grow.
void Publish(Registry& r) {
  detail::g_objectSlots = r.slots.data();
  detail::g_objectSlotCount = static_cast<uint32_t>(r.slots.size());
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
    Publish(r);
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

uint32_t Object::LiveCount() { return Objects().live; }

}  // namespace engine
