#pragma once
// Builds a level at run time from stage pieces: each piece's road starts where the previous one
// ends and points the way it leaves; a finish marker stands at the end of the last piece. The
// stage ids of a record name templates under "Stages/" through the "StagesInfo" table.
//
// A build is checked whole before anything is made: a stage id missing from the table (an empty
// token counts as one), a name without a template, a template without a Stage or a Spline on its
// root refuse the build with one error naming the record, the token and what is missing, and
// leave the scene as it was.

#include <string>
#include <vector>

#include "game/Levels/FinishController.h"
#include "game/Levels/LevelData.h"
#include "game/Levels/LevelManager.h"
#include "game/Utilities/SerializedDictionary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

class RuntimeLevelCreator : public engine::Component {
 public:
  /// Stage id -> template name under "Stages/".
  class StageDictionary : public SerializedDictionary<std::string, std::string> {};

  /// The empty level root each build starts from (a template).
  engine::Ref<LevelManager> sampleLevel;
  /// The finish marker placed at the end of the road (a template).
  engine::Ref<FinishController> finishTemplate;

  /// Builds the record's level under this object and returns its root, named "Level {id}";
  /// nullptr when the build is refused (logged). The root is owned by the scene.
  LevelManager* CreateLevel(const Game::LevelData& levelData);
  /// The last step of a build: lists the splines of the root's children and parents the root
  /// under this object. Returns the root, or nullptr when no build is in progress.
  LevelManager* CreateLevel();

  /// The stage table as read when this was created.
  const StageDictionary& stageIdTable() const { return _stageIdTable; }
  /// The stage id a token names: trimmed, cut at its first underscore.
  static std::string StageIdOf(const std::string& token);
  /// The content path of the template a stage name refers to ("Stages/<name>.json").
  static std::string StagePath(const std::string& name);

  template <class V>
  void Reflect(V& v) {
    v("sampleLevel", sampleLevel);
    v("finishTemplate", finishTemplate);
  }

 protected:
  void Awake() override;

 private:
  void InitializeStages();
  /// The template of a stage id, or nullptr with `error` saying what is missing.
  engine::GameObject* FindPart(const std::string& stageID, std::string& error);
  engine::GameObject& InstantiateRoad(const engine::GameObject& stageTemplate, engine::Transform& parent);
  engine::GameObject& AddRoad(const engine::GameObject& spline, engine::Transform& parent);
  void CreateEmptyRoad(int levelID);
  engine::Vec3 GetStartPoint() const;

  engine::Ref<engine::Spline> _lastSpline;
  /// Root of the level under construction.
  engine::Ref<LevelManager> levelController;
  StageDictionary _stageIdTable;
  bool _stagesInitialized = false;
};
