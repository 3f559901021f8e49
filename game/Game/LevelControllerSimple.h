#pragma once
// The authored list of level templates; exactly one level instance lives at a time, and the list
// position follows the saved level number. A replay points the list at an earlier, won level for
// one attempt and never touches the saved level: level n builds template n mod N either way, and
// when the replay ends the position is the saved level's again. The daily puzzle borrows the list
// for one attempt too: with a daily template set, the next level built is that one, and winning it
// moves neither the list position nor the saved level.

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

  /// Next index (cyclic) and saved level + 1. During a replay: the replay ends instead (back to
  /// the saved level's template) and the saved level stays. Nothing when the level built is the
  /// daily puzzle.
  void IncreaseLevel();
  /// Previous index (no wrap at 0) and saved level - 1 (not below 1); ends a replay first.
  void DecreaseLevel();

  /// Points the list at `level`, a level below the saved one (already won), without touching the
  /// saved level; the next PrepareNewLevel builds it. False, and nothing changes, for any other
  /// level.
  bool StartReplay(int level);
  /// Ends a replay: the index is the saved level's again. Nothing when no replay runs.
  void EndReplay();
  bool IsReplay() const { return _replayLevel > 0; }
  /// The level number now played: the replayed level during a replay, else the saved level.
  int PlayingLevel() const;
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
  /// Template index of level number `level` (its signed remainder by the list's size).
  int IndexOf(int level) const;

  /// The level being replayed, 0 when none.
  int _replayLevel = 0;
  engine::Ref<engine::GameObject> _dailyLevel;
  /// currentLevel was built from the daily template.
  bool _playingDaily = false;
};
