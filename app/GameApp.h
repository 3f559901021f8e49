#pragma once
// Starting the game: finding the content folder, loading the main scene, running it headless.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/render/RenderQuality.h"

namespace chargelot {

/// The main scene file, relative to the content folder.
inline constexpr const char* kMainScene = "scenes/main.json";
/// The window's icon, relative to the content folder.
inline constexpr const char* kWindowIcon = "icons/chargelot.png";

/// A place the game looks for its content when none is named, and what that place is.
struct ContentCandidate {
  std::filesystem::path folder;
  const char* what;
};

/// Where the content is looked for, in order, for an executable in `executableFolder`: the
/// installed data folder (../share/chargelot/content from bin/), a content/ folder beside the
/// executable, and, only for the executable of a build folder, the source tree's content/. With
/// no folder to look beside (a browser build): the source tree's content/, then ./content.
std::vector<ContentCandidate> ContentCandidates(const std::filesystem::path& executableFolder);

/// Chooses the content folder: `explicitDir` when given, else $CHARGELOT_CONTENT_DIR (either must
/// exist), else the first of ContentCandidates() that holds the main scene. Returns false with a
/// message naming every place looked when none does.
bool ConfigureContent(const std::string& explicitDir, std::ostream& err);

/// Loads the main scene into `scene`; prints every fault to `err` and returns false on any.
bool LoadGame(engine::Scene& scene, std::ostream& err);

/// How one run of the executable goes.
struct RunOptions {
  bool headless = false;
  engine::FrameLoopOptions loop;
  /// A scenario to play (docs/scenario-format.md); empty for none.
  std::string scenario;
  /// Headless with a scenario: after it passes, run loop.frames more frames (--frames given).
  bool framesAfterScenario = false;
  /// Render offscreen and write the last frame here instead of opening a window.
  std::string screenshot;
  /// Window (or screenshot) size in window points; 0 keeps the portrait default.
  int width = 0;
  int height = 0;
  /// The renderer's quality: picked from measured frame times (auto, from the full picture),
  /// or pinned to `quality` (--quality).
  bool autoQuality = true;
  engine::RenderQuality quality = engine::RenderQuality::Full();
};

/// Exit status of a copy of the game refused because another one runs on the same data folder.
inline constexpr int kExitInUse = 3;

/// The game from its main scene: in a window, headless, or as a screenshot. A scenario is played
/// first when given (with a window, before it shows). Returns the process exit status;
/// kExitInUse, with a message, when another running copy holds the data folder.
int RunGame(const RunOptions& run);
/// Levels built at run time from stage parts, with the runner character (N and P step levels).
int RunRunner(const RunOptions& run);
/// One level record built at run time, written as a picture to run.screenshot.
int PreviewLevel(int levelId, const RunOptions& run);
/// The accuracy widget ("accuracy") or the mini-game host ("minigame") demo.
int RunUtilityDemo(const std::string& which, const RunOptions& run);

}  // namespace chargelot
