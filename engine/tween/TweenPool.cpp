#include "engine/tween/TweenPool.h"

#include <utility>

namespace engine {
namespace {

constexpr uint32_t kChunkSize = 256;

// One pool for the process, like the object registry: all game code runs on the main thread.
struct Pool {
  std::vector<std::unique_ptr<TweenRecord[]>> chunks;
  uint32_t slotCount = 1;  // slot 0 is "none"
  std::vector<uint32_t> free;
};

Pool& Slots() {
  static Pool pool;
  return pool;
}

}  // namespace

TweenRecord& TweenPool::At(uint32_t index) {
  return Slots().chunks[index / kChunkSize][index % kChunkSize];
}

TweenHandle TweenPool::Allocate(TweenRecord*& record) {
  Pool& p = Slots();
  uint32_t index = 0;
  if (!p.free.empty()) {
    index = p.free.back();
    p.free.pop_back();
  } else {
    index = p.slotCount++;
    if (index / kChunkSize >= p.chunks.size())
      p.chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
  }
  record = &At(index);
  record->index = index;
  record->alive = true;
  return TweenHandle(index, record->generation);
}

TweenRecord* TweenPool::Resolve(const TweenHandle& handle) {
  if (handle.index() == 0 || handle.index() >= Slots().slotCount) return nullptr;
  TweenRecord& r = At(handle.index());
  return r.alive && r.generation == handle.generation() ? &r : nullptr;
}

void TweenPool::Release(uint32_t index) {
  TweenRecord& r = At(index);
  // Back to defaults, keeping the generation (already moved on by the kill) and the element
  // list's storage, so that a reused slot does not allocate for a sequence of similar size.
  const uint32_t generation = r.generation;
  std::vector<SequenceElement> elements = std::move(r.elements);
  elements.clear();
  r = TweenRecord{};
  r.index = index;
  r.generation = generation;
  r.elements = std::move(elements);
  Slots().free.push_back(index);
}

uint32_t TweenPool::SlotCount() {
  return Slots().slotCount;
}

}  // namespace engine
