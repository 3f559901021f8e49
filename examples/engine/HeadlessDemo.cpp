/*
 * Three cars are put in a local scene, and each lives through a chain of callbacks: a tween to its
 * lot, a coroutine that waits out the charge, then a second tween whose completion destroys the
 * object. The frame loop drives the whole chain, and each step prints the game time. The seed is
 * set before the cars are built, because their charge times are drawn while building.
 */
#include "examples/engine/HeadlessDemo.h"

#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace chargelot {
namespace {

// A car that drives in along a tween, waits in a routine while it "charges", then drives off.
class DemoCar : public engine::Component {
 public:
  float chargeSeconds = 4.0f;
  engine::Vec3 lot{0.0f};

 protected:
  void Start() override {
    std::printf("[demo] t=%.2fs %s arrives, heading for x=%.1f\n", engine::Time::Seconds(), name().c_str(),
                lot.x);
    engine::Tween::Move(transform(), lot, 1.5f).SetLink(*this).OnComplete([this] {
      StartCoroutine(Charge());
    });
  }

  void OnDestroy() override {
    std::printf("[demo] t=%.2fs %s leaves\n", engine::Time::Seconds(), name().c_str());
  }

 private:
  engine::Routine Charge() {
    std::printf("[demo] t=%.2fs %s parked, charging for %.1fs\n", engine::Time::Seconds(), name().c_str(),
                chargeSeconds);
    co_await engine::WaitForSeconds{chargeSeconds};
    std::printf("[demo] t=%.2fs %s charged\n", engine::Time::Seconds(), name().c_str());
    // The target is relative to the parked position: a car at (2.5, 0, 3) drives to (2.5, 0, 23).
    engine::Tween::Move(transform(), transform().position() + engine::Vec3(0.0f, 0.0f, 20.0f), 1.0f)
        .SetLink(*this)
        .OnComplete([this] { engine::Destroy(gameObject()); });
  }
};

}  // namespace

int RunHeadlessDemo(const engine::FrameLoopOptions& options) {
  engine::Scene scene;
  engine::Random::InitState(options.seed);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& go = scene.CreateGameObject("car" + std::to_string(i + 1));
    // A car starts with the same z as its lot, so the arrival runs along x only.
    go.transform().SetPosition({-20.0f, 0.0f, static_cast<float>(i) * 3.0f});
    auto car = std::make_unique<DemoCar>();
    car->lot = {static_cast<float>(i) * 2.5f, 0.0f, static_cast<float>(i) * 3.0f};
    // Replaces the default of 4 s. With 1.5 s to arrive and 1 s to leave, a car needs roughly 4.5
    // to 6.5 s, and a shorter run still counts it below.
    car->chargeSeconds = engine::Random::Range(2.0f, 4.0f);
    go.AddComponent(std::move(car));
  }
  const int frames = engine::RunHeadless(scene, options);
  std::printf("[demo] ran %d frames, %.2f s of game time, %zu objects left\n", frames,
              engine::Time::Seconds(), scene.ObjectCount());
  return 0;
}

}  // namespace chargelot
