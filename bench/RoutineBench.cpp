// Per-frame cost of the routine scheduler: 1,000 components, each running one routine that
// waits a quarter second in a loop, against the same scene with no routines.

#include <benchmark/benchmark.h>

#include <vector>

#include "tools/bench/HeapCounter.h"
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
  bench::HeapAllocationScope heap;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.RunFrame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(heap.Count()) / static_cast<double>(frames);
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
