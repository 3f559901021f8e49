// Per-frame cost of the object model: components with Update, and an empty scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "tools/bench/HeapCounter.h"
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
BENCHMARK(UpdateComponents)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// A scene of N objects with a component each destroyed whole (as when the game closes or a test
// ends): OnDisable and OnDestroy of each, then the memory. The cost per object should not grow
// with N.
void DestroyScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<engine::Scene>();
    workloads::FillSpinners(*scene, count);
    scene->RunFrame(kFrame);
    state.ResumeTiming();
    scene.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DestroyScene)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The objects of a level going at the end of a frame: N objects in one tree, the root destroyed.
void DestroyTree(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto scene = std::make_unique<engine::Scene>();
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject& root = scene->CreateGameObject("level");
    for (int i = 0; i < count; ++i) scene->CreateGameObject("part", &root.transform());
    scene->Destroy(root);
    state.ResumeTiming();
    scene->FlushDestroyed();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DestroyTree)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
