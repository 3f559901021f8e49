/*
 * Builds a level from a comma-separated list of stage tokens. Each token is reduced to a stage id,
 * looked up in the stage table and resolved to a checked template; once all are found, the pieces
 * are copied end to end under a copy of the sample level, and the finish marker is set at the end
 * of the last one. _lastSpline carries the join from piece to piece, so the order of the tokens is
 * the order of the road. The loaded templates are released when the build finishes or is refused.
 */
#include "game/Levels/RuntimeLevelCreator.h"

#include <cctype>

#include "game/Levels/GameInfo.h"
#include "game/Levels/ResourceAssets.h"
#include "game/Levels/Stage.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(RuntimeLevelCreator, "RuntimeLevelCreator");

namespace {

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Every piece between commas, empty ones included.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  // "a,,b" gives three pieces and an empty text gives one empty piece, so the result has at least
  // one entry.
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// The heading change about the world up axis that turns `from` into `to`. Both are flattened
// first: a sloped road's rise is not a turn.
float TurnAboutUp(const engine::Vec3& from, const engine::Vec3& to) {
  const engine::Vec3 a = engine::Math::ProjectOnPlane(from, engine::Math::Up);
  const engine::Vec3 b = engine::Math::ProjectOnPlane(to, engine::Math::Up);
  return engine::Math::SignedAngle(a, b, engine::Math::Up);
}

}  // namespace

// Drops what follows the first underscore: " 12_3 " gives "12". A token without one is returned
// whole, trimmed.
std::string RuntimeLevelCreator::StageIdOf(const std::string& token) {
  const std::string trimmed = Trim(token);
  return trimmed.substr(0, trimmed.find('_'));
}

std::string RuntimeLevelCreator::StagePath(const std::string& name) {
  return "Stages/" + name + ".json";
}

void RuntimeLevelCreator::Awake() {
  InitializeStages();
}

void RuntimeLevelCreator::InitializeStages() {
  // Set before the load, so after a failed read FindPart works with an empty table and reports ids
  // as unknown instead of reading the file again.
  _stagesInitialized = true;
  GameInfo info;
  std::string error;
  if (!GameInfo::Load(info, error)) {
    engine::Log::Error("RuntimeLevelCreator: cannot read the stage table: " + error);
    return;
  }
  for (const GameInfo::StageInfo& stage : info.stageInfos) {
    // The first entry with an id wins, as in FindPart's own search of a fresh table.
    if (_stageIdTable.count(stage.id) != 0) {
      engine::Log::Error("Duplicated stage id: " + stage.id);
      continue;
    }
    _stageIdTable.emplace(stage.id, stage.name);
  }
  ResourceAssets::Of(scene()).UnloadUnusedAssets();
}

// Returns the template for a stage id, or nullptr with `error` set. The checks on its root are
// what allow InstantiateRoad to use the copy's Spline without testing for null.
engine::GameObject* RuntimeLevelCreator::FindPart(const std::string& stageID, std::string& error) {
  std::string assetName;
  bool found = false;
  if (_stagesInitialized) {
    const auto it = _stageIdTable.find(stageID);
    found = it != _stageIdTable.end();
    if (found) assetName = it->second;
  } else {
    // A builder that was never created (on a template, in a tool) reads the table afresh.
    GameInfo info;
    if (!GameInfo::Load(info, error)) return nullptr;
    for (const GameInfo::StageInfo& stage : info.stageInfos) {
      if (stage.id != stageID) continue;
      assetName = stage.name;
      found = true;
      break;
    }
  }
  if (!found) {
    error = "stage id \"" + stageID + "\" is not in StagesInfo";
    return nullptr;
  }
  if (assetName.empty()) {
    error = "stage id \"" + stageID + "\" names no template in StagesInfo";
    return nullptr;
  }
  const std::string path = StagePath(assetName);
  std::string loadError;
  engine::GameObject* part = ResourceAssets::Of(scene()).LoadTemplate(path, loadError);
  if (!part) {
    error = "no stage template for \"" + assetName + "\": " + loadError;
    return nullptr;
  }
  if (!part->GetComponent<Stage>()) {
    error = "stage template \"" + path + "\" has no Stage on its root";
    return nullptr;
  }
  const engine::Spline* spline = part->GetComponent<engine::Spline>();
  if (!spline) {
    error = "stage template \"" + path + "\" has no Spline on its root";
    return nullptr;
  }
  // A road needs a start and an end, whose directions are used to join it to its neighbours.
  if (spline->pointCount() < 2) {
    error = "the Spline of stage template \"" + path + "\" has fewer than two points";
    return nullptr;
  }
  return part;
}

LevelManager* RuntimeLevelCreator::CreateLevel(const Game::LevelData& levelData) {
  // Starts from a clean state: the first piece must not join onto an earlier build's road, and a
  // refused build must leave levelController empty.
  _lastSpline.Reset();
  levelController.Reset();
  const std::string record = "Level " + engine::ToString(levelData.levelID);
  if (!sampleLevel || !finishTemplate) {
    engine::Log::Error(record + ": cannot build: RuntimeLevelCreator." +
                       (sampleLevel ? "finishTemplate" : "sampleLevel") + " is not set");
    return nullptr;
  }

  // Every piece is found before anything is made, so a refused build leaves nothing behind.
  const std::vector<std::string> tokens = SplitAtCommas(Trim(levelData.stageIDs));
  std::vector<engine::Ref<engine::GameObject>> parts;
  parts.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string error;
    engine::GameObject* part = FindPart(StageIdOf(tokens[i]), error);
    if (!part) {
      engine::Log::Error(
          engine::Format("{0}: cannot build: stage token {1} \"{2}\": {3}",
                         {record, engine::ToString(static_cast<int>(i) + 1), Trim(tokens[i]), error}));
      // Earlier tokens may already have loaded their templates; these are let go before the build
      // is refused.
      ResourceAssets::Of(scene()).UnloadUnusedAssets();
      return nullptr;
    }
    parts.emplace_back(part);
  }

  CreateEmptyRoad(levelData.levelID);
  LevelManager& root = *levelController;
  // There is at least one part, because splitting gives at least one token and each was found, so
  // _lastSpline is set after this loop.
  for (const engine::Ref<engine::GameObject>& part : parts) AddRoad(*part, root.transform());

  // The finish stands on the last control point and faces along the road's end.
  const engine::Spline& last = *_lastSpline;
  const engine::Vec3 finishPoint = last.LastWorldPoint();
  const engine::Vec3 endDirection = last.EvaluateDirection(1.0f);
  FinishController& finish = scene().Instantiate(*finishTemplate);
  engine::Transform& finishTransform = finish.transform();
  finishTransform.SetParent(&root.transform(), true);
  root.finishController = &finish;
  finishTransform.SetPosition(finishPoint);
  // Turns the marker about the up axis alone, so it stays upright on a road that ends in a slope.
  finishTransform.Rotate(engine::Vec3(0.0f, TurnAboutUp(finishTransform.forward(), endDirection), 0.0f));

  root.transform().SetParent(&transform(), true);
  return CreateLevel();
}

// Finishes the root that levelController points at, and returns nullptr when there is none.
// Entries are appended to splineList without clearing it, so a root should pass through here once.
LevelManager* RuntimeLevelCreator::CreateLevel() {
  LevelManager* root = levelController.Get();
  if (!root) return nullptr;
  // Each child adds an entry, the finish marker included, so the entry of a child without a Spline
  // is empty.
  for (const engine::Transform* child : root->transform().children())
    root->splineList.emplace_back(child->gameObject().GetComponent<engine::Spline>());
  root->transform().SetParent(&transform(), true);
  // Safe for the level because the copies are all made by now and do not refer back to the
  // templates.
  ResourceAssets::Of(scene()).UnloadUnusedAssets();
  return root;
}

void RuntimeLevelCreator::CreateEmptyRoad(int levelID) {
  LevelManager& root = scene().Instantiate(*sampleLevel);
  root.gameObject().name = engine::Format("Level {0}", {engine::ToString(levelID)});
  levelController = &root;
}

engine::GameObject& RuntimeLevelCreator::AddRoad(const engine::GameObject& spline,
                                                 engine::Transform& parent) {
  return InstantiateRoad(spline, parent);
}

// Places a copy at the end of the previous road and turns it so that its start follows that road's
// final heading. The turn is about the copy's own origin, so the ends meet when the piece's curve
// starts there. The first piece has nothing to follow and keeps its template's rotation.
engine::GameObject& RuntimeLevelCreator::InstantiateRoad(const engine::GameObject& stageTemplate,
                                                         engine::Transform& parent) {
  engine::GameObject& road = scene().Instantiate(stageTemplate);
  road.transform().SetPosition(GetStartPoint());
  road.transform().SetParent(&parent, true);
  engine::Spline& spline = *road.GetComponent<engine::Spline>();
  if (const engine::Spline* previous = _lastSpline.Get()) {
    const engine::Vec3 previousEnd = previous->EvaluateDirection(1.0f);
    const engine::Vec3 start = spline.EvaluateDirection(0.0f);
    road.transform().Rotate(engine::Vec3(0.0f, TurnAboutUp(start, previousEnd), 0.0f));
    // Rebuilt after the turn and before the spline becomes _lastSpline, since the next piece or
    // the finish reads its end position and direction.
    spline.Rebuild();
  }
  _lastSpline = &spline;
  return road;
}

// The end of the last road placed, or the world origin for the first piece.
engine::Vec3 RuntimeLevelCreator::GetStartPoint() const {
  const engine::Spline* previous = _lastSpline.Get();
  return previous ? previous->EvaluatePosition(1.0f) : engine::Vec3(0.0f);
}
