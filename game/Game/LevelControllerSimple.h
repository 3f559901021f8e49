#pragma once
// The authored list of level templates; exactly one level instance lives at a time, and the list
// position follows the saved level number. The daily puzzle borrows it for one attempt: with a
// daily template set, the next level built is that one, and winning it moves neither the list
// position nor the saved level.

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

  /// Next index (cyclic) and saved level + 1; nothing when the level built is the daily puzzle.
  void IncreaseLevel();
  /// Previous index (no wrap at 0) and saved level - 1 (not below 1).
  void DecreaseLevel();
  /// Destroys the current instance and instantiates the template at `currentIndex` under this
  /// object, or the daily template when one is set.
  void PrepareNewLevel();

  /// The daily puzzle's level (a template) is built by the next PrepareNewLevel, and each after it
  /// until EndDaily.
  void PlayDaily(engine::GameObject& dailyTemplate);
  /// The next PrepareNewLevel builds the list's level again.
  void EndDaily();
  /// True while the level instance now in the scene is the daily puzzle's.
  bool IsPlayingDaily() const { return _playingDaily && currentLevel.Get() != nullptr; }

  template <class V>
  void Reflect(V& v) {
    v("levels", levels);
  }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::GameObject> _dailyLevel;
  /// currentLevel was built from the daily template.
  bool _playingDaily = false;
};
