/*
 * Builds and removes a preview of a single catalogue record, apart from the level that
 * LevelController runs.
 */
#include "game/Levels/LevelData.h"

#include "game/Levels/RuntimeLevelCreator.h"
#include "engine/core/Log.h"

namespace Game {

void LevelData::CreateTempLevel(engine::Scene& scene) {
  RuntimeLevelCreator* creator = scene.FindObjectOfType<RuntimeLevelCreator>(true);
  if (!creator) {
    engine::Log::Error("Level " + engine::ToString(levelID) +
                       ": no RuntimeLevelCreator in the scene to build it");
    return;
  }
  // Call DeleteTempLevel before building again, as this assignment replaces the reference without
  // destroying an earlier preview.
  tempLevel = creator->CreateLevel(*this);
}

void LevelData::DeleteTempLevel() {
  if (LevelManager* level = tempLevel.Get()) level->scene().DestroyImmediate(level->gameObject());
  tempLevel.Reset();
}

}  // namespace Game
