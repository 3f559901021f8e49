#pragma once
// The gameplay screen's badge for a level whose cars explode ("TOO HIGH = BOOM!"): shown while
// such a level is played, and pulsing while a car of it is about to explode. It stands in the
// screen's top row, where neither the board nor a car covers it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CarController;
class LevelManager;

namespace UI {

class DangerBadge : public engine::Component {
 public:
  /// The badge itself: active only while the level's cars explode.
  engine::Ref<engine::GameObject> badge;
  /// Scaled by the pulse while a car is over-volted (the badge's own transform when empty).
  engine::Ref<engine::Transform> pulseTarget;

  /// True while the badge shows.
  bool IsShown() const;
  /// True while it pulses: a car of the level is over-volted.
  bool IsPulsing() const { return _pulsing; }

  template <class V>
  void Reflect(V& v) {
    v("badge", badge);
    v("pulseTarget", pulseTarget);
  }

 protected:
  void Update() override;

 private:
  /// The level being played, found again when the level is rebuilt.
  LevelManager* CurrentLevel();

  engine::Ref<LevelManager> _level;
  std::vector<CarController*> _cars;  // this frame's cars; capacity kept, cleared after use
  bool _pulsing = false;
  float _pulseTime = 0.0f;
};

}  // namespace UI
