#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Scripts/Game/GameManager.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

#ifndef CHARGELOT_SOURCE_DIR
#define CHARGELOT_SOURCE_DIR "."
#endif

namespace chargelot {

bool ConfigureContent(const std::string& explicitDir, std::ostream& err) {
  std::filesystem::path dir;
  if (!explicitDir.empty()) {
    dir = explicitDir;
  } else if (const char* env = std::getenv("CHARGELOT_CONTENT_DIR"); env && *env) {
    dir = env;
  } else if (std::filesystem::is_directory(std::filesystem::path(CHARGELOT_SOURCE_DIR) / "content")) {
    dir = std::filesystem::path(CHARGELOT_SOURCE_DIR) / "content";
  } else {
    dir = "content";
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    err << "chargelot: the content folder " << dir.string() << " does not exist\n";
    return false;
  }
  engine::ContentRoot::SetDefault(dir);
  return true;
}

bool LoadGame(engine::Scene& scene, std::ostream& err) {
  const engine::LoadResult result = engine::SceneFile::Load(scene, kMainScene);
  for (const std::string& e : result.errors) err << e << "\n";
  return result.ok();
}

namespace {

// Prints each game-state change of a plain headless run, so a person sees what it does.
class StatePrinter {
 public:
  explicit StatePrinter(engine::Scene& scene) : _scene(scene) {}
  void Poll() {
    GameManager* m = GameManager::Instance();
    if (!m || m->CurrentGameState() == _last) return;
    _last = m->CurrentGameState();
    std::printf("[game] frame %d: state %s\n", _frames, std::string(engine::EnumToString(_last)).c_str());
  }
  void Count() { ++_frames; }

 private:
  engine::Scene& _scene;
  GameState _last = GameState::None;
  int _frames = 0;
};

}  // namespace

int RunHeadlessGame(const engine::FrameLoopOptions& options, const std::string& scenarioPath) {
  engine::Random::InitState(options.seed);
  engine::Scene scene;
  if (!LoadGame(scene, std::cerr)) return 1;

  if (!scenarioPath.empty()) {
    std::ifstream file(scenarioPath);
    if (!file) {
      std::cerr << "chargelot: cannot read the scenario " << scenarioPath << "\n";
      return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    tools::Scenario scenario;
    std::string error;
    if (!tools::ParseScenario(text.str(), scenarioPath, scenario, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    tools::ScenarioOptions scenarioOptions;
    scenarioOptions.frameSeconds = options.frameSeconds;
    return tools::RunScenario(scene, scenario, scenarioOptions, std::cout) ? 0 : 1;
  }

  StatePrinter printer(scene);
  const int frames = engine::RunHeadless(scene, options, [&](int) {
    printer.Poll();
    printer.Count();
    return true;
  });
  printer.Poll();
  std::printf("[game] ran %d frames\n", frames);
  return 0;
}

}  // namespace chargelot
