#pragma once
// Counts the heap allocations made by the whole process: operator new is replaced, in every form,
// in HeapCounter.cpp, which every executable linking the tools library gets. `chargelot bench
// levels` and the benchmarks in bench/ report allocations per frame with it.
//
// Under AddressSanitizer the sanitizer's own operator new stays in place (it checks that each
// block is released by the matching form), and nothing is counted: Counting() is false there.

#include <cstdint>

namespace bench {

/// Allocations made so far by this process (0 when not counting).
uint64_t HeapAllocations();
/// True when allocations are counted in this build.
bool Counting();

/// Allocations made while it lives.
class HeapAllocationScope {
 public:
  HeapAllocationScope() : _start(HeapAllocations()) {}
  uint64_t Count() const { return HeapAllocations() - _start; }

 private:
  uint64_t _start;
};

}  // namespace bench
