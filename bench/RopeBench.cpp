// Cost of the cables: one rope of a level (16 particles lying on the floor between a source and
// its plug) stepped every frame while it moves, and the same rope at rest, where it sleeps.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/rope/Rope.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Cable {
  explicit Cable(Scene& scene, bool sleeps) {
    anchor = &scene.CreateGameObject("anchor").transform();
    plug = &scene.CreateGameObject("plug").transform();
    anchor->SetPosition(Vec3(0.625f, 0.35f, -4.9f));
    plug->SetPosition(Vec3(-1.9f, 0.3f, 0.3f));
    rope = &scene.CreateGameObject("cable").AddComponent<Rope>();
    rope->particleCount = 16;
    rope->startAttachment = *anchor;
    rope->endAttachment = *plug;
    rope->hasFloor = true;
    rope->radius = 0.085f;
    rope->sleeps = sleeps;
    rope->SetRestLength(6.0f);
  }
  Transform* anchor = nullptr;
  Transform* plug = nullptr;
  Rope* rope = nullptr;
};

// A frame of a rope that never rests (its plug is carried round a circle): two steps of 1/120 s.
void BM_RopeMoving(benchmark::State& state) {
  Scene scene;
  Cable cable(scene, true);
  int frame = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(frame++) * 0.05f;
    cable.plug->SetPosition(Vec3(-1.9f + 0.5f * std::cos(a), 0.3f, 0.3f + 0.5f * std::sin(a)));
    cable.rope->Simulate(kFrame);
  }
  benchmark::DoNotOptimize(cable.rope->positions().data());
}
BENCHMARK(BM_RopeMoving)->Unit(benchmark::kMicrosecond);

// A frame of a rope lying still, once it has settled: asleep, or stepped anyway (sleeps off).
void BM_RopeAtRest(benchmark::State& state) {
  Scene scene;
  Cable cable(scene, state.range(0) != 0);
  for (int i = 0; i < 1200; ++i) cable.rope->Simulate(kFrame);
  for (auto _ : state) cable.rope->Simulate(kFrame);
  state.counters["sleeping"] = cable.rope->IsSleeping() ? 1.0 : 0.0;
}
BENCHMARK(BM_RopeAtRest)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
