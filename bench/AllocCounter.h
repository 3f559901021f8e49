#pragma once
// Counts the heap allocations of the benchmark process, so a benchmark can report how many one
// frame makes. AllocCounter.cpp replaces the global operator new (every form) to count.
//
//   const uint64_t before = AllocCounter::Count();
//   scene.RunFrame(1.0f / 60.0f);
//   allocations += AllocCounter::Count() - before;

#include <cstdint>

class AllocCounter {
 public:
  /// Calls of any global operator new since the process started.
  static uint64_t Count();
};
