#include "tests/engine/support/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_allocations{0};
// Called through a pointer so that the compiler does not pair a free with an inlined new.
void (*volatile g_release)(void*) = std::free;

void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace

namespace enginetest {
size_t HeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace enginetest

// Every form, so that no allocation made by one form is released by another's allocator (the
// sanitizers check that pairing).
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { g_release(p); }
void operator delete[](void* p) noexcept { g_release(p); }
void operator delete(void* p, std::size_t) noexcept { g_release(p); }
void operator delete[](void* p, std::size_t) noexcept { g_release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { g_release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { g_release(p); }
