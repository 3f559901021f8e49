#pragma once
// One flying coin: pops out from where an award happened, spins, and flies into the counter.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace UI {

class Money3D : public engine::Component {
 public:
  /// Spin about the coin's own x axis, degrees per second of game time.
  float rotateSpeed = 0.0f;

  /// Plays one flight in the parent's local space: from `startPosition` a pop-out along the
  /// coin's up direction (a random distance in [0.1, 1] x spawnRange over spawnDuration, OutCirc)
  /// while growing from nothing to its current scale over scaleDuration; then, after i x 0.05 s,
  /// a flight to `endPosition` over UIMoveDuration (InBack) shrinking to a fifth of that scale.
  /// The whole flight starts i x 0.01 s late. `completeCallback` runs when the coin lands; the
  /// flight dies with the coin.
  void StartAnimation(const engine::Vec3& startPosition, const engine::Vec3& endPosition, int i,
                      float spawnRange, float spawnDuration, float scaleDuration, float UIMoveDuration,
                      std::function<void()> completeCallback);

  template <class V>
  void Reflect(V& v) {
    v("rotateSpeed", rotateSpeed);
  }

 protected:
  void Update() override;

 private:
  bool _isActive = false;  // spinning; on from the first flight
};

}  // namespace UI
