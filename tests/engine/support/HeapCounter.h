#pragma once
// Counts the heap allocations of the engine test program (operator new is replaced, in every
// form, in HeapCounter.cpp), so a test can check that a stretch of frames allocates nothing.

#include <cstddef>

namespace enginetest {

/// Allocations made by this process so far.
size_t HeapAllocations();

}  // namespace enginetest
