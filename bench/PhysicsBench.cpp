// Cost of the physics pass.
//
// TriggerSweep/ROWS: W3 (tools/bench/Workloads.h): ROWS rows of 20 static 1x1x1 trigger boxes,
// 2 units apart, and as many balls (radius 0.3, kinematic bodies) sweeping through them along X at
// 4 units/s: 600 frames of 1/60 s through the whole frame loop. 10 rows (200 and 200) is W3 as
// `chargelot bench W3` runs it; 100 and 1,000 rows show how the cost grows with the movers. PhysicsPass300: one physics pass over a level-sized set of about
// 300 colliders (ground tiles, walls, sockets, and moving plugs).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tools/bench/Workloads.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

BoxCollider& Box(Scene& scene, const Vec3& position, const Vec3& size, bool trigger) {
  GameObject& go = scene.CreateGameObject("box");
  go.transform().SetPosition(position);
  BoxCollider& box = go.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

SphereCollider& KinematicBall(Scene& scene, const Vec3& position, float radius) {
  GameObject& go = scene.CreateGameObject("ball");
  go.transform().SetPosition(position);
  go.AddComponent<Rigidbody>().isKinematic = true;
  SphereCollider& ball = go.AddComponent<SphereCollider>();
  ball.radius = radius;
  return ball;
}

void TriggerSweep(benchmark::State& state) {
  constexpr int kFrames = 600;
  uint64_t enters = 0;
  uint64_t exits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    const std::vector<Transform*> balls = workloads::FillTriggerSweep(*scene, static_cast<int>(state.range(0)));
    const PhysicsWorld& world = scene->System<PhysicsWorld>();
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      workloads::SweepBalls(balls);
      scene->RunFrame(kFrame);
    }
    state.PauseTiming();
    enters = world.statistics().enters;
    exits = world.statistics().exits;
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames * 1e-6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["enters"] = static_cast<double>(enters);
  state.counters["exits"] = static_cast<double>(exits);
  state.counters["movers"] = static_cast<double>(state.range(0) * workloads::kSweepColumns);
}
BENCHMARK(TriggerSweep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void PhysicsPass300(benchmark::State& state) {
  Scene scene;
  // 160 ground tiles and 40 walls (solid, static), 60 sockets (static triggers), 40 plugs.
  for (int i = 0; i < 160; ++i)
    Box(scene, Vec3(2.0f * static_cast<float>(i % 16), -0.5f, 2.0f * static_cast<float>(i / 16)),
        Vec3(2.0f, 1.0f, 2.0f), false);
  for (int i = 0; i < 40; ++i)
    Box(scene, Vec3(2.0f * static_cast<float>(i % 16), 1.0f, static_cast<float>(i / 16) * 9.0f),
        Vec3(2.0f, 2.0f, 0.2f), false);
  for (int i = 0; i < 60; ++i)
    Box(scene, Vec3(1.0f + 2.5f * static_cast<float>(i % 12), 0.5f, 1.0f + 4.0f * static_cast<float>(i / 12)),
        Vec3(0.6f), true);
  std::vector<Transform*> plugs;
  for (int i = 0; i < 40; ++i)
    plugs.push_back(
        &KinematicBall(scene, Vec3(0.75f * static_cast<float>(i), 0.5f, 9.0f), 0.25f).transform());
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  int frame = 0;
  for (auto _ : state) {
    const float dx = (frame++ / 120) % 2 == 0 ? 0.05f : -0.05f;
    for (Transform* t : plugs) t->Translate(Vec3(dx, 0.0f, 0.0f));
    world.Step(kFrame);
  }
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["contacts"] = static_cast<double>(world.contactCount());
}
BENCHMARK(PhysicsPass300)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// DestroyColliderScene/ROWS: W3's scene of ROWS rows (40 colliders a row: 2,000, 20,000 and 200,000
// colliders), after one frame, destroyed whole: every collider and body leaves the physics world.
// The cost per collider should not grow with the count.
void DestroyColliderScene(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    workloads::FillTriggerSweep(*scene, rows);
    scene->RunFrame(kFrame);
    state.ResumeTiming();
    scene.reset();
  }
  const int64_t colliders = static_cast<int64_t>(rows) * workloads::kSweepColumns * 2;
  state.SetItemsProcessed(state.iterations() * colliders);
  state.counters["colliders"] = static_cast<double>(colliders);
}

}  // namespace

BENCHMARK(DestroyColliderScene)->Arg(50)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
