#pragma once
// Counts heap allocations made through operator new, for the routine benchmarks. Include it in
// one translation unit only: it replaces the global operator new/delete.
//
// The replacements are weak so that a second counting replacement elsewhere in the benchmark
// binary links instead of clashing; RoutineAllocCounter::Works() then reports that this counter
// is not the one in use, and the benchmark says so rather than printing a false zero.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace RoutineAllocCounter {

inline std::atomic<uint64_t> g_allocations{0};

/// Allocations made so far in the process.
inline uint64_t Count() {
  return g_allocations.load(std::memory_order_relaxed);
}

/// True when allocations are really being counted here.
inline bool Works() {
  const uint64_t before = Count();
  // A direct call: unlike a new-expression, the compiler may not elide it.
  void* probe = ::operator new(16);
  const uint64_t after = Count();
  ::operator delete(probe);
  return after > before;
}

}  // namespace RoutineAllocCounter

__attribute__((weak)) void* operator new(std::size_t size) {
  RoutineAllocCounter::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t size) {
  return operator new(size);
}
__attribute__((weak)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((weak)) void operator delete[](void* p) noexcept {
  std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
