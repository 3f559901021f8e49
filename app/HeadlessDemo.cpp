/*
 * Runs a small scene without a window or game content: three cars drive along X at random speeds
 * and print where they are. The random source is seeded before the speeds are drawn, so the same
 * seed gives the same speeds, and the frame loop then drives the cars.
 */
#include "app/HeadlessDemo.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace chargelot {
namespace {

// A car that drives along X and reports once a second.
class DemoCar : public engine::Component {
 public:
  float speed = 12.0f;  // units per second

 protected:
  void Start() override {
    std::printf("[demo] %s starts at x=%.2f\n", name().c_str(), transform().position().x);
  }
  void Update() override {
    transform().Translate({speed * engine::Time::DeltaTime(), 0.0f, 0.0f});
    // Every 60th frame is one second only at 1/60 s a frame; another frame time changes the
    // interval.
    if (engine::Time::FrameCount() % 60 == 0)
      std::printf("[demo] t=%.2fs %s at x=%.2f\n", engine::Time::Seconds(), name().c_str(),
                  transform().position().x);
  }
  void OnDestroy() override { std::printf("[demo] %s leaves\n", name().c_str()); }
};

}  // namespace

int RunHeadlessDemo(const engine::FrameLoopOptions& options) {
  engine::Scene scene;
  engine::Random::InitState(options.seed);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& car = scene.CreateGameObject("car" + std::to_string(i + 1));
    car.AddComponent<DemoCar>().speed = engine::Random::Range(8.0f, 14.0f);
  }
  const int frames = engine::RunHeadless(scene, options);
  std::printf("[demo] ran %d frames, %.2f s of game time\n", frames, engine::Time::Seconds());
  return 0;
}

}  // namespace chargelot
