#pragma once
// Starting the game: finding the content folder, loading the main scene, running it headless.

#include <iosfwd>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"

namespace chargelot {

/// Chooses the content folder: `explicitDir` when given, else $CHARGELOT_CONTENT_DIR, else the
/// `content/` folder of the source tree the executable was built from, else ./content. Returns
/// false with a message when the folder does not exist.
bool ConfigureContent(const std::string& explicitDir, std::ostream& err);

/// The main scene file, relative to the content folder.
inline constexpr const char* kMainScene = "scenes/main.json";

/// Loads the main scene into `scene`; prints every fault to `err` and returns false on any.
bool LoadGame(engine::Scene& scene, std::ostream& err);

/// Runs the game with no window for options.frames frames, or plays `scenarioPath` when it is
/// not empty. Returns the process exit status.
int RunHeadlessGame(const engine::FrameLoopOptions& options, const std::string& scenarioPath);

}  // namespace chargelot
