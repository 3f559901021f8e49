// Per-frame cost of the routine scheduler: 1,000 components, each running one routine that
// waits a quarter second in a loop, against the same scene with no routines.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/RoutineAllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Blinker : public Component {};

Routine Blink(int* resumes) {
  while (true) {
    co_await WaitForSeconds{0.25f};
    ++*resumes;
  }
}

void RunFrames(benchmark::State& state, bool withRoutines) {
  if (!RoutineAllocCounter::Works()) {
    state.SkipWithError("another operator new replacement is linked in; allocations are not counted here");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  int resumes = 0;
  for (int i = 0; i < count; ++i) {
    Blinker& b = scene.CreateGameObject("blinker").AddComponent<Blinker>();
    if (withRoutines) b.StartCoroutine(Blink(&resumes));
  }
  // Warm up past the first resumes, so every list has reached its steady capacity.
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);

  const int resumesBefore = resumes;
  const uint64_t allocationsBefore = RoutineAllocCounter::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    scene.RunFrame(kFrame);
    ++frames;
  }
  const uint64_t allocations = RoutineAllocCounter::Count() - allocationsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["resumes_per_frame"] =
      static_cast<double>(resumes - resumesBefore) / static_cast<double>(frames);
  state.counters["routines"] = withRoutines ? static_cast<double>(count) : 0.0;
}

void BM_FrameWith1000Routines(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_FrameWithoutRoutines(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_FrameWith1000Routines)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Weak, so that this file links beside another benchmark file that brings its own main.
__attribute__((weak)) int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
