#include "engine/core/ObjectMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace engine {
namespace {

// Sizes are kept in classes of 16 bytes up to this; bigger objects go to the heap directly.
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* free[kClasses] = {};
  char* cursor = nullptr;  // the unused rest of the current chunk
  char* end = nullptr;
  std::vector<void*> chunks;  // kept for the life of the process
};

// Never destroyed: objects may still be released after static destruction has begun.
Pool& Memory() {
  static auto* pool = new Pool();
  return *pool;
}

// Blocks of a class are a multiple of 64 bytes from 64 up, so that every block is aligned to
// what its size needs (a cache line for the objects that ask for one).
std::size_t ClassOf(std::size_t size) {
  return (size + kStep - 1) / kStep - 1;
}
std::size_t BlockSize(std::size_t cls) {
  const std::size_t size = (cls + 1) * kStep;
  return size < 64 ? size : (size + 63) / 64 * 64;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every object goes to the heap, so that a use after it was destroyed is
// caught rather than reading a reused block.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* ObjectMemory::Allocate(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  if (!kPooled || size > kLargest || alignment > 64) return ::operator new(size, std::align_val_t(alignment < 16 ? 16 : alignment));
  Pool& p = Memory();
  const std::size_t cls = ClassOf(size < alignment ? alignment : size);
  if (FreeBlock* block = p.free[cls]) {
    p.free[cls] = block->next;
    return block;
  }
  const std::size_t bytes = BlockSize(cls);
  const std::size_t align = bytes >= 64 ? 64 : 16;
  auto aligned = [&](char* at) {
    return reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(at) + align - 1) & ~(align - 1));
  };
  char* at = p.cursor ? aligned(p.cursor) : nullptr;
  if (!at || at + bytes > p.end) {
    void* chunk = ::operator new(kChunk, std::align_val_t(64));
    p.chunks.push_back(chunk);
    p.cursor = static_cast<char*>(chunk);
    p.end = p.cursor + kChunk;
    at = aligned(p.cursor);
  }
  p.cursor = at + bytes;
  return at;
}

void ObjectMemory::Release(void* block, std::size_t size, std::size_t alignment) {
  if (!block) return;
  if (size == 0) size = 1;
  if (!kPooled || size > kLargest || alignment > 64) {
    ::operator delete(block, std::align_val_t(alignment < 16 ? 16 : alignment));
    return;
  }
  Pool& p = Memory();
  const std::size_t cls = ClassOf(size < alignment ? alignment : size);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = p.free[cls];
  p.free[cls] = free;
}

}  // namespace engine
