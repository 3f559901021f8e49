#pragma once
// The scenes of the engine workloads, built the same way by the Google Benchmark suites in bench/
// and by `chargelot bench` (docs/performance.md): header-only, so bench/ needs no tools library.

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"

namespace workloads {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 600;

/// W2: turns 90 degrees a second about Y and bobs on a small sine.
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

/// W1: `objects` objects, each moving one unit up and back for ever (1 s each way, OutQuad).
inline void FillTweens(engine::Scene& scene, int objects) {
  for (int i = 0; i < objects; ++i) {
    engine::GameObject& go = scene.CreateGameObject("bobber");
    go.transform().SetPosition(engine::Vec3(static_cast<float>(i), 0.0f, 0.0f));
    engine::Tween::Move(go.transform(), engine::Vec3(static_cast<float>(i), 1.0f, 0.0f), 1.0f)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

/// W2: `objects` objects with a Spinner each.
inline void FillSpinners(engine::Scene& scene, int objects) {
  for (int i = 0; i < objects; ++i) {
    engine::GameObject& go = scene.CreateGameObject("spinner");
    go.transform().SetLocalPosition({static_cast<float>(i) * 0.01f, 0.0f, 0.0f});
    go.AddComponent<Spinner>();
  }
}

/// W3's default size: 10 rows of 20 trigger boxes and 20 balls, 200 of each.
constexpr int kSweepRows = 10;
constexpr int kSweepColumns = 20;

/// W3: `rows` rows of 20 static 1x1x1 trigger boxes, 2 units apart in X and in Z, and one kinematic
/// ball (radius 0.3) per box, 39 units to its left; returns the balls, which the caller moves along
/// X. Over 600 frames at 4 units a second each ball travels 40 units and stops in the gap past its
/// own box, so it enters and leaves the box of its column and every box before it: with 10 rows,
/// 2,100 enters and 2,100 exits.
inline std::vector<engine::Transform*> FillTriggerSweep(engine::Scene& scene, int rows = kSweepRows) {
  std::vector<engine::Transform*> balls;
  balls.reserve(static_cast<size_t>(rows) * kSweepColumns);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < kSweepColumns; ++i) {
      const engine::Vec3 cell(2.0f * static_cast<float>(i), 0.0f, 2.0f * static_cast<float>(j));
      engine::GameObject& box = scene.CreateGameObject("box");
      box.transform().SetPosition(cell);
      engine::BoxCollider& trigger = box.AddComponent<engine::BoxCollider>();
      trigger.size = engine::Vec3(1.0f);
      trigger.isTrigger = true;
      engine::GameObject& ball = scene.CreateGameObject("ball");
      ball.transform().SetPosition(cell - engine::Vec3(39.0f, 0.0f, 0.0f));
      ball.AddComponent<engine::Rigidbody>().isKinematic = true;
      ball.AddComponent<engine::SphereCollider>().radius = 0.3f;
      balls.push_back(&ball.transform());
    }
  }
  return balls;
}

/// W3's motion for one frame: 4 units a second along X.
inline void SweepBalls(const std::vector<engine::Transform*>& balls) {
  for (engine::Transform* t : balls) t->Translate(engine::Vec3(4.0f * kFrame, 0.0f, 0.0f));
}

}  // namespace workloads
