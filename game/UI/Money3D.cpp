/*
 * Plays a coin's flight as one tween sequence, built whole in StartAnimation: a wait, a pop-out
 * with growth, a second wait, then the move to the end point with a shrink whose completion
 * reports the landing. The spin is separate: Update turns the coin each frame once the first
 * flight has set _isActive, and nothing here switches it off again.
 */
#include "game/UI/Money3D.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Money3D, "Money3D");

namespace {

constexpr float kStartStagger = 0.01f;  // seconds per coin index before popping
constexpr float kFlyStagger = 0.05f;    // seconds per coin index between popping and flying
constexpr float kLandedScale = 0.2f;    // of the coin's normal scale
}  // namespace

namespace UI {

void Money3D::StartAnimation(const engine::Vec3& startPosition, const engine::Vec3& endPosition, int i,
                             float spawnRange, float spawnDuration, float scaleDuration, float UIMoveDuration,
                             std::function<void()> completeCallback) {
  engine::Transform& t = transform();
  t.SetLocalPosition(startPosition);
  _isActive = true;
  // Read before the scale is zeroed, because it is the size the coin grows back to. A finished
  // flight leaves the coin at a fifth of that size, so a reused coin needs its normal scale
  // restored before the next call, or it would grow only to the small one.
  const engine::Vec3 normalScale = t.localScale();
  t.SetLocalScale(engine::Vec3(0.0f));

  // Up in the parent's space: the counter gave the coin a random turn about z just before.
  const engine::Vec3 up = glm::normalize(t.localRotation() * engine::Math::Up);
  const float distance = engine::Random::Range(0.1f * spawnRange, spawnRange);
  const float index = static_cast<float>(i);

  engine::SequenceHandle flight = engine::Tween::Sequence();
  // The two waits add up to 0.06 s per index: with equal durations, coin 5 lands 0.3 s after a
  // coin 0 launched at the same moment.
  flight.AppendInterval(index * kStartStagger)
      .Append(engine::Tween::MoveLocal(t, startPosition + up * distance, spawnDuration)
                  .SetEase(engine::Ease::OutCirc))
      .Join(engine::Tween::Scale(t, normalScale, scaleDuration))
      .AppendInterval(index * kFlyStagger)
      .Append(engine::Tween::MoveLocal(t, endPosition, UIMoveDuration).SetEase(engine::Ease::InBack))
      .Join(engine::Tween::Scale(t, normalScale * kLandedScale, UIMoveDuration)
                .SetEase(engine::Ease::InBack)
                .OnComplete([landed = std::move(completeCallback)] {
                  if (landed) landed();
                }));
  flight.SetLink(*this);
}

void Money3D::Update() {
  if (!_isActive) return;
  transform().Rotate(engine::Vec3(rotateSpeed * engine::Time::DeltaTime(), 0.0f, 0.0f));
}

}  // namespace UI
