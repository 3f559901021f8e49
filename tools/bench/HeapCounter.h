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

/// True when the environment asks for allocation traces (CHARGELOT_HEAP_TRACE set to a file name,
/// or to "-" for stderr) and this build counts allocations.
bool TraceRequested();
/// While on (and TraceRequested()), every allocation's call stack is recorded (up to a fixed
/// number of them, in memory set aside at start, so recording allocates nothing itself).
void SetTracing(bool on);
/// Writes the recorded stacks, grouped by identical stack with counts, most frequent first, to
/// the file CHARGELOT_HEAP_TRACE names; symbols come from addr2line. Does nothing when no trace
/// was asked for.
void WriteTrace();

/// Allocations made while it lives.
class HeapAllocationScope {
 public:
  HeapAllocationScope() : _start(HeapAllocations()) {}
  uint64_t Count() const { return HeapAllocations() - _start; }

 private:
  uint64_t _start;
};

}  // namespace bench
