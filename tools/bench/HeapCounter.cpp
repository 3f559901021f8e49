#include "tools/bench/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CHARGELOT_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHARGELOT_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef CHARGELOT_COUNT_ALLOCATIONS
#define CHARGELOT_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

namespace bench {
uint64_t HeapAllocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
bool Counting() {
  return CHARGELOT_COUNT_ALLOCATIONS != 0;
}
}  // namespace bench

#if CHARGELOT_COUNT_ALLOCATIONS
namespace {
// Called through a pointer so that the compiler does not pair a free with an inlined new.
void (*volatile g_release)(void*) = std::free;

void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every form, so that no block made by one form is released by another's allocator.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  g_release(p);
}
void operator delete[](void* p) noexcept {
  g_release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  g_release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  g_release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  g_release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  g_release(p);
}
#endif
