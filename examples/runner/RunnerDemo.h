#pragma once
// The runner scene headless: every level of the catalogue built in turn, the runner steered along
// each road by a scripted finger on the on-screen joystick, and a preview build of one record.
//
//   engine::Scene scene;
//   Demos::RunRunnerDemo(scene, std::cout, 6000);              // headless, printed log
//   Demos::BuildLevelRecord(scene, 7, std::cerr);              // or: one level, for a screenshot

#include <ostream>

#include "engine/core/Scene.h"

namespace Demos {

/// The runner scene's content path.
inline constexpr const char* RunnerScenePath = "scenes/runner.json";

/// Loads the runner scene into `scene` (empty) and runs it headless for `frames` frames of 1/60 s:
/// each level is built, the runner is steered to its finish through pointer events on the
/// joystick (a fall off the road retries the level once), then the next level follows; every
/// level gets an equal share of the frames. Progress goes to `out`. The saved level number lives
/// in a fresh in-memory store for the run, so the player's progress is untouched. Returns 0, or
/// 1 when the scene cannot be loaded.
int RunRunnerDemo(engine::Scene& scene, std::ostream& out, int frames);

/// Loads the runner scene into `scene` (empty), builds the catalogue record `levelId` as a
/// preview with no runner, and points the start camera at the whole level from above. Faults
/// (no such record, a refused build, a faulty scene) go to `err` and return false; the scene
/// then holds no level.
bool BuildLevelRecord(engine::Scene& scene, int levelId, std::ostream& err);

}  // namespace Demos
