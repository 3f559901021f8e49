#pragma once
// One entry of the level catalogue: a level id, the stages its road is built from, and whether it
// is a tutorial (never drawn at random). Authored as a record in the runner scene's catalogue.

#include <string>

#include "game/Levels/LevelManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Game {

class LevelData {
 public:
  /// The id the order text and the test mode name the record by.
  int levelID = 0;
  /// The stages in road order, comma-separated; the part of a token after its first underscore
  /// is ignored ("S, L_2, R").
  std::string stageIDs;
  /// A preview built from this record by CreateTempLevel; not authored.
  engine::Ref<LevelManager> tempLevel;
  /// A tutorial level: played in the order, never drawn at random.
  bool isTutorial = false;

  /// Builds this record with the first RuntimeLevelCreator of `scene` and keeps the root in
  /// tempLevel (empty when the build is refused; the reason is logged).
  void CreateTempLevel(engine::Scene& scene);
  /// Destroys the preview at once, if there is one.
  void DeleteTempLevel();

  template <class V>
  void Reflect(V& v) {
    v("levelID", levelID);
    v("stageIDs", stageIDs);
    v("isTutorial", isTutorial);
  }
};

}  // namespace Game
