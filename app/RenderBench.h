#pragma once
// Whole-game frame times with the real renderer under SDL's offscreen driver: the busiest level
// while cars drive in and a plug is dragged, every frame presented, frame time p50/p99, time to
// the first frame, peak memory, and the quality the renderer settled on when it picks it.

#include <chrono>

#include "app/GameApp.h"

namespace chargelot {

/// When the process started (set first thing in main).
extern std::chrono::steady_clock::time_point g_processStart;

/// Plays `level` (default 17, three boxes and three lots) at run.quality, or picking the
/// quality from the measured frames with run.autoQuality, presenting every frame as a window
/// does, and prints the figures. Returns 0.
int RunRenderBench(int level, const RunOptions& run);

}  // namespace chargelot
