#pragma once
// A content folder of its own for the level-builder tests: a stage table and stage templates
// written to a temporary folder that is the content root while the test runs.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/Levels/FinishController.h"
#include "game/Levels/LevelManager.h"
#include "game/Levels/RuntimeLevelCreator.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "tests/engine/services/TempFolder.h"

namespace leveltest {

// A straight road 10 long, a quarter turn to the right of radius 5, a straight road 4 long.
inline const std::map<std::string, std::string> kStageFiles = {
    {"Stages/A.json", R"({"objects": [{"name": "A", "components": {"Stage": {"ID": "a"},
        "Spline": {"points": [{"position": [0, 0, 0]}, {"position": [0, 0, 10]}], "interpolation": "Linear"},
        "BoxCollider": {"center": [0, -0.1, 5], "size": [4, 0.2, 10]}}}]})"},
    {"Stages/B.json", R"({"objects": [{"name": "B", "components": {"Stage": {"ID": "b"},
        "Spline": {"points": [{"position": [0, 0, 0], "useTangent": true, "tangent": [0, 0, 1]},
                              {"position": [5, 0, 5], "useTangent": true, "tangent": [1, 0, 0]}]}}}]})"},
    {"Stages/C.json", R"({"objects": [{"name": "C", "components": {"Stage": {"ID": "c"},
        "Spline": {"points": [{"position": [0, 0, 0]}, {"position": [0, 0, 4]}], "interpolation": "Linear"}}}]})"},
    {"Stages/NoStage.json", R"({"objects": [{"name": "NoStage", "components": {
        "Spline": {"points": [{"position": [0, 0, 0]}, {"position": [0, 0, 4]}]}}}]})"},
    {"Stages/NoSpline.json", R"({"objects": [{"name": "NoSpline", "components": {"Stage": {"ID": "x"}}}]})"},
    {"Outside.json", R"({"objects": [{"name": "Outside", "components": {"Stage": {"ID": "o"},
        "Spline": {"points": [{"position": [0, 0, 0]}, {"position": [0, 0, 4]}]}}}]})"},
};

inline const char* kStagesInfo = R"({"stageInfos": [
    {"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"id": "c", "name": "C"},
    {"id": "nostage", "name": "NoStage"}, {"id": "nospline", "name": "NoSpline"},
    {"id": "missing", "name": "Missing"}, {"id": "up", "name": "../Outside"}]})";

/// Writes the files and makes the folder the content root until it goes.
class StageContent {
 public:
  explicit StageContent(const std::string& stagesInfo = kStagesInfo,
                        const std::map<std::string, std::string>& files = kStageFiles)
      : _previous(engine::ContentRoot::Default().folder()) {
    std::filesystem::create_directories(_folder / "Stages");
    Write("StagesInfo.json", stagesInfo);
    for (const auto& [path, text] : files) Write(path, text);
    engine::ContentRoot::SetDefault(_folder.Path());
  }
  ~StageContent() { engine::ContentRoot::SetDefault(_previous); }
  StageContent(const StageContent&) = delete;
  StageContent& operator=(const StageContent&) = delete;

 private:
  void Write(const std::string& path, const std::string& text) { std::ofstream(_folder / path) << text; }

  TempFolder _folder;
  std::filesystem::path _previous;
};

/// A builder in `scene` with an empty level root and a finish marker, both templates.
inline RuntimeLevelCreator& MakeCreator(engine::Scene& scene) {
  RuntimeLevelCreator& creator = scene.CreateGameObject("LevelCreator").AddComponent<RuntimeLevelCreator>();
  creator.sampleLevel = &scene.CreateTemplate("Level").AddComponent<LevelManager>();
  creator.finishTemplate = &scene.CreateTemplate("Finish").AddComponent<FinishController>();
  return creator;
}

}  // namespace leveltest
