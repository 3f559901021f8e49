// Every authored level played by the autoplay bot through the pointer: the game's frame cost and
// the heap allocations its frames make while a level is played, after one warm-up round.
// Reads content/ from the working folder: run it from the repository root.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "tools/bench/HeapCounter.h"
#include "tools/levels/Autoplayer.h"

namespace {

void BM_LevelsPlayedByBot(benchmark::State& state) {
  for (auto _ : state) {
    tools::AutoplayOptions options;
    options.allocationCount = bench::HeapAllocations;
    std::ostringstream out;
    tools::Autoplayer bot(options, out);
    std::string error;
    if (!bot.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const int count = bot.LevelCount();
    // The first round fills the pools, caches and interned names a first play grows.
    for (int level = 1; level <= count; ++level) bot.Play(level);
    int won = 0;
    int64_t frames = 0;
    uint64_t allocations = 0;
    uint64_t peak = 0;
    int64_t allocating = 0;
    double busiest = 0.0;
    for (int level = 1; level <= count; ++level) {
      const tools::LevelRun run = bot.Play(level);
      won += run.won ? 1 : 0;
      frames += run.frames;
      allocations += run.allocations;
      peak = std::max(peak, run.peakAllocations);
      allocating += run.allocatingFrames;
      if (run.frames > 0) busiest = std::max(busiest, run.updateSeconds * 1e6 / run.frames);
    }
    state.counters["won"] = won;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["peak allocs in a frame"] = static_cast<double>(peak);
    state.counters["busiest us/frame"] = busiest;
    state.counters["allocating frames"] = static_cast<double>(allocating);
  }
}
BENCHMARK(BM_LevelsPlayedByBot)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
