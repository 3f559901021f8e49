#pragma once
// Counts heap allocations made by the whole benchmark process (operator new is replaced in
// HeapCounter.cpp), so a benchmark can report allocations per steady-state frame.

#include <cstdint>

namespace bench {

/// Allocations made so far by this process.
uint64_t HeapAllocations();

/// Allocations made while it lives.
class HeapAllocationScope {
 public:
  HeapAllocationScope() : _start(HeapAllocations()) {}
  uint64_t Count() const { return HeapAllocations() - _start; }

 private:
  uint64_t _start;
};

}  // namespace bench
