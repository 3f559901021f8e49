#include "engine/tween/TweenPool.h"

#include <utility>

namespace engine {

namespace detail {
TweenRecord* const* g_tweenChunks = nullptr;
uint32_t g_tweenSlotCount = 1;
}  // namespace detail

namespace {

constexpr uint32_t kChunkSize = detail::kTweenChunkSize;

// One pool for the process, like the object registry: all game code runs on the main thread.
struct Pool {
  std::vector<std::unique_ptr<TweenRecord[]>> chunks;
  uint32_t slotCount = 1;  // slot 0 is "none"
  std::vector<uint32_t> free;
  std::vector<TweenRecord*> chunkStarts;  // chunks[i].get(), for the inline Resolve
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
    if (p.slotCount / kChunkSize >= p.chunks.size()) {
      p.chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
      p.chunkStarts.push_back(p.chunks.back().get());
      detail::g_tweenChunks = p.chunkStarts.data();
    }
    index = p.slotCount++;
    detail::g_tweenSlotCount = p.slotCount;
  }
  record = &At(index);
  record->index = index;
  record->alive = true;
  return TweenHandle(index, record->generation);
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
