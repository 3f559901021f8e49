#pragma once
// The authored list of level templates; exactly one level instance lives at a time, and the list
// position follows the saved level number.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class LevelControllerSimple : public engine::Component {
 public:
  /// One template per level, played in list order and cyclically.
  std::vector<engine::Ref<engine::GameObject>> levels;
  /// Position in `levels` of the level to build next.
  int currentIndex = 0;
  /// The level instance now in the scene.
  engine::Ref<engine::GameObject> currentLevel;

  /// Next index (cyclic) and saved level + 1.
  void IncreaseLevel();
  /// Previous index (no wrap at 0) and saved level - 1 (not below 1).
  void DecreaseLevel();
  /// Destroys the current instance and instantiates the template at `currentIndex` under this
  /// object.
  void PrepareNewLevel();

  template <class V>
  void Reflect(V& v) {
    v("levels", levels);
  }

 protected:
  void Start() override;
};
