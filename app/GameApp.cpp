#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "game/Game/GameManager.h"
#include "examples/runner/RunnerDemo.h"
#include "examples/accuracy/AccuracyDemo.h"
#include "examples/minigame/MiniGameDemo.h"
#include "engine/audio/Audio.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/services/KeyValueStore.h"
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

// Plays a scenario file against `scene`; prints the result. False when it fails.
bool PlayScenario(engine::Scene& scene, const std::string& path, float frameSeconds) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "chargelot: cannot read the scenario " << path << "\n";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  tools::Scenario scenario;
  std::string error;
  if (!tools::ParseScenario(text.str(), path, scenario, error)) {
    std::cerr << error << "\n";
    return false;
  }
  tools::ScenarioOptions options;
  options.frameSeconds = frameSeconds;
  return tools::RunScenario(scene, scenario, options, std::cout);
}

engine::WindowOptions WindowFor(const RunOptions& run) {
  engine::WindowOptions window;
  window.frames = run.loop.frames;
  window.seed = run.loop.seed;
  return window;
}

// Runs `scene` the way `run` asks: screenshot, headless or window. `prepare` runs before the
// first frame (a scenario; with a window its frames are drawn but not shown).
int RunScene(engine::Scene& scene, const RunOptions& run, const std::function<bool()>& prepare) {
  bool ok = true;
  auto beforeFrame = [&](int frame) {
    if (frame == 0 && prepare) ok = prepare();
    return ok;
  };
  if (!run.screenshot.empty()) {
    const std::filesystem::path folder = std::filesystem::path(run.screenshot).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    engine::WindowOptions window = WindowFor(run);
    window.offscreen = true;
    const int status =
        engine::TakeScreenshot(scene, std::max(run.loop.frames, 1), run.screenshot, window, beforeFrame);
    if (!ok) return 1;
    if (status == 0) std::printf("[screenshot] %s\n", run.screenshot.c_str());
    return status;
  }
  if (run.headless) {
    if (prepare && !prepare()) return 1;
    if (run.scenario.empty()) engine::RunHeadless(scene, run.loop);
    return 0;
  }
  if (engine::RunWindowed(scene, WindowFor(run), beforeFrame) < 0) {
    std::cerr << "chargelot: no window could be opened here; try --headless\n";
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace

namespace {

// Sound for one run of the game: OpenAL with a window; headless runs and screenshots keep the
// recording null device unless CHARGELOT_AUDIO asks for more (a capture of the mix, say). The
// device opens while the scene loads.
struct AudioSession {
  explicit AudioSession(bool windowed) {
    if (windowed || std::getenv("CHARGELOT_AUDIO")) engine::Audio::StartDefault();
  }
  ~AudioSession() { engine::Audio::Shutdown(); }
  AudioSession(const AudioSession&) = delete;
  AudioSession& operator=(const AudioSession&) = delete;
};

}  // namespace

int RunGame(const RunOptions& run) {
  engine::Random::InitState(run.loop.seed);
  const AudioSession audio(!run.headless && run.screenshot.empty());
  engine::Scene scene;
  if (!LoadGame(scene, std::cerr)) return 1;
  std::function<bool()> prepare;
  if (!run.scenario.empty())
    prepare = [&] { return PlayScenario(scene, run.scenario, run.loop.frameSeconds); };
  if (run.headless && run.scenario.empty() && run.screenshot.empty()) {
    StatePrinter printer(scene);
    const int frames = engine::RunHeadless(scene, run.loop, [&](int) {
      printer.Poll();
      printer.Count();
      return true;
    });
    printer.Poll();
    std::printf("[game] ran %d frames\n", frames);
    return 0;
  }
  return RunScene(scene, run, prepare);
}

int RunRunner(const RunOptions& run) {
  engine::Random::InitState(run.loop.seed);
  engine::Scene scene;
  if (run.headless)
    return Demos::RunRunnerDemo(scene, std::cout, run.loop.frames > 0 ? run.loop.frames : 6000);
  const engine::LoadResult loaded = engine::SceneFile::Load(scene, Demos::RunnerScenePath);
  for (const std::string& e : loaded.errors) std::cerr << e << "\n";
  if (!loaded.ok()) return 1;
  return RunScene(scene, run, {});
}

int PreviewLevel(int levelId, const RunOptions& run) {
  // A preview never touches the player's saved progress.
  auto saved = engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
  int status = 1;
  {
    engine::Random::InitState(run.loop.seed);
    engine::Scene scene;
    if (Demos::BuildLevelRecord(scene, levelId, std::cerr)) {
      RunOptions shot = run;
      if (shot.loop.frames <= 0 || shot.loop.frames == 600) shot.loop.frames = 30;
      status = RunScene(scene, shot, {});
    }
  }
  engine::KeyValueStore::SetDefault(std::move(saved));
  return status;
}

int RunUtilityDemo(const std::string& which, const RunOptions& run) {
  engine::Random::InitState(run.loop.seed);
  engine::Scene scene;
  const bool accuracy = which == "accuracy";
  if (run.headless && run.screenshot.empty())
    return accuracy ? Demos::RunAccuracyDemo(scene, std::cout) : Demos::RunMiniGameDemo(scene, std::cout);
  if (accuracy) {
    Demos::BuildAccuracyDemo(scene);
  } else {
    Demos::BuildMiniGameDemo(scene);
  }
  return RunScene(scene, run, {});
}

}  // namespace chargelot
