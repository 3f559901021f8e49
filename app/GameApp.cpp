#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "game/Game/GameManager.h"
#include "examples/runner/RunnerDemo.h"
#include "examples/accuracy/AccuracyDemo.h"
#include "examples/minigame/MiniGameDemo.h"
#include "engine/audio/Audio.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/StartupTimings.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/services/KeyValueStore.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace chargelot {

namespace {

// The folder holding the running executable, or empty when the system cannot say. A browser or
// node build is a script, not a file in an installed tree: it has none.
std::filesystem::path ExecutableFolder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path();
#endif
}

// A folder that holds the game's content: it has the main scene.
bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / kMainScene, ec);
}

}  // namespace

std::vector<ContentCandidate> ContentCandidates(const std::filesystem::path& executableFolder) {
  std::vector<ContentCandidate> places;
  if (executableFolder.empty()) {
    // Nothing to look beside: the source tree this was built from, then the working folder.
#ifdef CHARGELOT_SOURCE_DIR
    places.push_back({std::filesystem::path(CHARGELOT_SOURCE_DIR) / "content", "the source tree of this build"});
#endif
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    places.push_back({(ec ? std::filesystem::path(".") : here) / "content", "the working folder"});
    return places;
  }
#ifdef CHARGELOT_INSTALLED_CONTENT
  places.push_back({(executableFolder / CHARGELOT_INSTALLED_CONTENT).lexically_normal(), "installed"});
#endif
  places.push_back({executableFolder / "content", "beside the executable"});
#if defined(CHARGELOT_BUILD_DIR) && defined(CHARGELOT_SOURCE_DIR)
  // A developer's build runs from its build folder and reads the source tree it was built from;
  // a copy of the executable anywhere else never falls back on that tree.
  std::error_code ec;
  if (std::filesystem::equivalent(executableFolder, CHARGELOT_BUILD_DIR, ec))
    places.push_back({std::filesystem::path(CHARGELOT_SOURCE_DIR) / "content", "the source tree of this build"});
#endif
  return places;
}

bool ConfigureContent(const std::string& explicitDir, std::ostream& err) {
  std::filesystem::path dir;
  std::string origin;
  if (!explicitDir.empty()) {
    dir = explicitDir;
    origin = "--content";
  } else if (const char* env = std::getenv("CHARGELOT_CONTENT_DIR"); env && *env) {
    dir = env;
    origin = "CHARGELOT_CONTENT_DIR";
  }
  if (!origin.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      err << "chargelot: the content folder " << dir.string() << " (from " << origin << ") does not exist\n";
      return false;
    }
    engine::ContentRoot::SetDefault(dir);
    return true;
  }
  const std::vector<ContentCandidate> places = ContentCandidates(ExecutableFolder());
  for (const ContentCandidate& place : places) {
    if (HoldsContent(place.folder)) {
      engine::ContentRoot::SetDefault(place.folder);
      return true;
    }
  }
  err << "chargelot: the game's content (" << kMainScene << ") was not found. Looked in:\n";
  for (const ContentCandidate& place : places) err << "  " << place.folder.string() << "  (" << place.what << ")\n";
  err << "Name the folder with --content DIR or CHARGELOT_CONTENT_DIR=DIR.\n";
  return false;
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
    // Whoever reads the output through a pipe sees each change as it happens.
    std::fflush(stdout);
  }
  void Count() { ++_frames; }

 private:
  engine::Scene& _scene;
  GameState _last = GameState::None;
  int _frames = 0;
};

// Plays a scenario file against `scene`; prints the result. False when it fails. `quit` is set
// when it ended the game with its quit step: no frame is to run after it.
bool PlayScenario(engine::Scene& scene, const std::string& path, float frameSeconds, bool& quit) {
  tools::Scenario scenario;
  std::string error;
  if (!tools::LoadScenarioFile(path, scenario, error)) {
    std::cerr << error << "\n";
    return false;
  }
  tools::ScenarioOptions options;
  options.frameSeconds = frameSeconds;
  const bool passed = tools::RunScenario(scene, scenario, options, std::cout);
  std::cout.flush();  // the result is out before any frame that follows
  quit = scenario.quits;
  return passed;
}

engine::WindowOptions WindowFor(const RunOptions& run) {
  engine::WindowOptions window;
  window.frames = run.loop.frames;
  window.seed = run.loop.seed;
  if (run.width > 0 && run.height > 0) {
    window.width = run.width;
    window.height = run.height;
  }
  window.msaaSamples = run.quality.msaaSamples;
  window.shadowMapSize = run.quality.shadowMapSize;
  window.resolutionScale = run.quality.resolutionScale;
  window.autoQuality = run.autoQuality;
  // The game's icon, kept with its content (packaging/make-icons draws it); a content folder
  // without one (a designer's test folder) opens with the system's default icon.
  std::filesystem::path icon;
  std::string error;
  std::error_code ec;
  if (engine::ContentRoot::Default().Resolve(kWindowIcon, icon, error) && std::filesystem::is_regular_file(icon, ec))
    window.iconPath = icon.string();
  return window;
}

// Runs `scene` the way `run` asks: screenshot, headless or window. `prepare` runs before the
// first frame (a scenario; with a window its frames are drawn but not shown). When `quit` is
// set once it has run, the game has closed and no frame follows. `load`, given for a window
// only, fills the scene while the window opens (it reports its own faults; false ends the run).
int RunScene(engine::Scene& scene, const RunOptions& run, const std::function<bool()>& prepare,
             const bool* quit = nullptr, const std::function<bool()>& load = {}) {
  bool ok = true;
  auto beforeFrame = [&](int frame) {
    if (frame == 0 && prepare) ok = prepare();
    return ok && !(quit && *quit);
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
    if (run.scenario.empty() || (run.framesAfterScenario && !(quit && *quit))) engine::RunHeadless(scene, run.loop);
    return 0;
  }
  const int ran = engine::RunWindowed(scene, WindowFor(run), beforeFrame, load);
  if (ran == -2) return 1;
  if (ran < 0) {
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
  // One running copy per data folder: a second one would play from nothing and its coins would
  // overwrite the first one's, so it is refused before anything is shown.
  if (const engine::KeyValueStore& store = engine::KeyValueStore::Default(); store.InUseElsewhere()) {
    const std::string message = "Charge Lot is already running with the saved data in " +
                                std::filesystem::path(store.RequestedPath()).parent_path().string() +
                                ". Close that copy first, or start this one with --data-dir and another folder.";
    std::cerr << "chargelot: " << message << "\n";
    if (!run.headless && run.screenshot.empty()) engine::ShowErrorMessage("Charge Lot", message);
    return kExitInUse;
  }
  engine::StartupTimings::Mark("to the game's start: content found, saved data opened");
  engine::Random::InitState(run.loop.seed);
  const AudioSession audio(!run.headless && run.screenshot.empty());
  engine::StartupTimings::Mark("sound handed to its worker");
  engine::Scene scene;
  // In a window the main scene with its level templates loads on a worker thread while the GL
  // driver starts and the renderer compiles its shaders, and the window is shown once both are
  // done: the first frame waits for the longer of the two, not for both. A bad content file is
  // still refused, all or nothing, before any window is shown or any frame runs. Headless runs,
  // screenshots and tools load it first, as they always have.
  const bool windowed = !run.headless && run.screenshot.empty();
  std::function<bool()> load;
  if (windowed) {
    load = [&scene] {
      const double startedAt = engine::StartupTimings::SinceStart();
      std::ostringstream errors;
      const bool ok = LoadGame(scene, errors);
      engine::StartupTimings::Took("main scene and its level templates loaded alongside", startedAt);
      std::cerr << errors.str();
      return ok;
    };
  } else {
    if (!LoadGame(scene, std::cerr)) return 1;
    engine::StartupTimings::Mark("main scene and its level templates loaded");
  }
  std::function<bool()> prepare;
  bool quit = false;
  if (!run.scenario.empty())
    prepare = [&] { return PlayScenario(scene, run.scenario, run.loop.frameSeconds, quit); };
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
  return RunScene(scene, run, prepare, &quit, load);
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
