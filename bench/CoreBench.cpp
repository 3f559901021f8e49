// Per-frame cost of the object model: components with Update, and an empty scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/HeapCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Turns 90 degrees a second about Y and bobs on a small sine.
class Spinner : public engine::Component {
 protected:
  void Update() override {
    const float t = static_cast<float>(engine::Time::Seconds());
    transform().Rotate({0.0f, 90.0f * engine::Time::DeltaTime(), 0.0f});
    transform().SetLocalPosition({_baseX, 0.1f * std::sin(t * 2.0f + _baseX), 0.0f});
  }
  void Start() override { _baseX = transform().localPosition().x; }

 private:
  float _baseX = 0.0f;
};

void EmptyScene(benchmark::State& state) {
  engine::Scene scene;
  for (auto _ : state) scene.RunFrame(kFrame);
}
BENCHMARK(EmptyScene);

void UpdateComponents(benchmark::State& state) {
  engine::Scene scene;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = scene.CreateGameObject("spinner");
    go.transform().SetLocalPosition({static_cast<float>(i) * 0.01f, 0.0f, 0.0f});
    go.AddComponent<Spinner>();
  }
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
