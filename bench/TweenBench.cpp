// Frame cost of many looping tweens, and the heap allocations a steady frame makes (should be 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tools/bench/HeapCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tools/bench/Workloads.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Objects each bobbing one unit up and down for ever: 1 s each way, OutQuad.
void FillScene(Scene& scene, int objects) {
  workloads::FillTweens(scene, objects);
  // Past the first steps (start values read, lists compacted) into the steady state.
  for (int i = 0; i < 10; ++i) scene.RunFrame(kFrame);
}

void Report(benchmark::State& state, uint64_t allocations, int64_t frames, int objects) {
  state.counters["allocs/frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["tweens"] = objects;
  state.SetItemsProcessed(frames * objects);
}

// A whole headless frame of a scene whose only work is the tweens.
void BM_YoyoMoveFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  FillScene(scene, objects);
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::HeapAllocations();
    scene.RunFrame(kFrame);
    allocations += bench::HeapAllocations() - before;
    ++frames;
  }
  Report(state, allocations, frames, objects);
}

// The tween step alone.
void BM_YoyoMoveTweenStep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Scene scene;
  FillScene(scene, objects);
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    Time::BeginFrame(kFrame);
    const uint64_t before = bench::HeapAllocations();
    scene.RunStage(FrameStage::Tweens);
    allocations += bench::HeapAllocations() - before;
    ++frames;
  }
  Report(state, allocations, frames, objects);
}

// Short-lived work: each frame starts 100 delayed calls of 0.1 s, which end 6 frames later. Once
// the pool has grown to the peak, starting and ending tweens reuses slots.
void BM_DelayedCallChurn(benchmark::State& state) {
  Scene scene;
  int fired = 0;
  auto startBatch = [&] {
    for (int i = 0; i < 100; ++i) Tween::DelayedCall(0.1f, [&fired] { ++fired; });
  };
  for (int i = 0; i < 20; ++i) {
    startBatch();
    scene.RunFrame(kFrame);
  }
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::HeapAllocations();
    startBatch();
    scene.RunFrame(kFrame);
    allocations += bench::HeapAllocations() - before;
    ++frames;
  }
  benchmark::DoNotOptimize(fired);
  Report(state, allocations, frames, 100);
}

// A level unloading: every tweened object destroyed at once, so every linked tween is killed in
// the end-of-frame flush.
void BM_DestroyTweenedObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    FillScene(*scene, objects);
    std::vector<GameObject*> roots;
    scene->GetRootObjects(roots);
    for (GameObject* go : roots) scene->Destroy(*go);
    state.ResumeTiming();
    // The flush alone, as when the objects are destroyed after the tween step (in LateUpdate):
    // the tweens are still alive and are found and killed here.
    scene->FlushDestroyed();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["tweens"] = objects;
}

}  // namespace

BENCHMARK(BM_YoyoMoveFrame)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YoyoMoveTweenStep)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DelayedCallChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyTweenedObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);
