// Per-frame cost of the object model: components with Update, and an empty scene.
#include <benchmark/benchmark.h>

#include "bench/HeapCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tools/bench/Workloads.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void EmptyScene(benchmark::State& state) {
  engine::Scene scene;
  for (auto _ : state) scene.RunFrame(kFrame);
}
BENCHMARK(EmptyScene);

void UpdateComponents(benchmark::State& state) {
  engine::Scene scene;
  const int count = static_cast<int>(state.range(0));
  workloads::FillSpinners(scene, count);
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);  // warm up: starts, first updates
  bench::HeapAllocationScope heap;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.RunFrame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(heap.Count()) / static_cast<double>(frames);
  state.SetItemsProcessed(frames * count);
}
BENCHMARK(UpdateComponents)->Arg(2000);

}  // namespace
