#pragma once
// Whole-game frame times with the real renderer under SDL's offscreen driver: the busiest level
// while cars drive in and a plug is dragged, frame time p50/p99, time to the first frame, peak
// memory.

#include <chrono>

#include "app/GameApp.h"

namespace chargelot {

/// When the process started (set first thing in main).
extern std::chrono::steady_clock::time_point g_processStart;

/// Plays `level` (default 17, three boxes and three lots) and prints the figures. Returns 0.
int RunRenderBench(int level, const RunOptions& run);

}  // namespace chargelot
