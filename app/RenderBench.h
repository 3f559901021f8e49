#pragma once
// Whole-game frame times with the real renderer under SDL's offscreen driver: the busiest level
// while cars drive in and a plug is dragged, every frame presented, frame time p50/p99, time to
// the first frame, peak memory.

#include <chrono>

#include "app/GameApp.h"

namespace chargelot {

/// When the process started (set first thing in main).
extern std::chrono::steady_clock::time_point g_processStart;

/// The renderer's settings a bench run uses.
struct RenderQuality {
  const char* name = "full";
  int msaaSamples = 4;
  int shadowMapSize = 1024;
};
/// What the game asks for by default, and the lighter settings for a machine without a GPU.
inline constexpr RenderQuality kFullQuality{"full", 4, 1024};
inline constexpr RenderQuality kLightQuality{"light", 0, 512};

/// Plays `level` (default 17, three boxes and three lots) at `quality`, presenting every frame as
/// a window does, and prints the figures. Returns 0.
int RunRenderBench(int level, const RenderQuality& quality, const RunOptions& run);

}  // namespace chargelot
