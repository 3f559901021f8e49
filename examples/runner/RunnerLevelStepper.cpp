/*
 * Steps a level controller through its levels, by the N and P keys or by calls from other code.
 * Each step first moves the controller to another level and then has it prepare that level, so the
 * order of the two calls matters. Every build ends in one log line that describes the outcome.
 * Without a controller the steps do nothing.
 */
#include "examples/runner/RunnerLevelStepper.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentFormats.h"
#include "engine/input/Input.h"

CHARGELOT_COMPONENT(RunnerLevelStepper, "RunnerLevelStepper");

namespace {
std::string Vec(const engine::Vec3& v) {
  return "(" + engine::ToString(v.x) + ", " + engine::ToString(v.y) + ", " + engine::ToString(v.z) + ")";
}
}  // namespace

void RunnerLevelStepper::Start() {
  // Without a controller no first level is built; the component stays and only logs the error.
  if (!levelController) {
    engine::Log::Error(name() + ": RunnerLevelStepper.levelController is not set");
    return;
  }
  Build();
}

void RunnerLevelStepper::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::N)) Next();
  if (engine::Input::GetKeyDown(engine::KeyCode::P)) Previous();
}

void RunnerLevelStepper::Next() {
  if (LevelController* levels = levelController.Get()) {
    levels->IncreaseLevel();
    Build();
  }
}

void RunnerLevelStepper::Previous() {
  if (LevelController* levels = levelController.Get()) {
    levels->DecreaseLevel();
    Build();
  }
}

void RunnerLevelStepper::Retry() {
  if (LevelController* levels = levelController.Get()) {
    // The argument is the only difference from Next.
    levels->IncreaseLevel(true);
    Build();
  }
}

// Dereferences the controller without a test, so callers check it first.
void RunnerLevelStepper::Build() {
  levelController->PrepareNewLevel();
  engine::Log::Info(Describe());
}

// Gives a text in every state, because Build logs it even when no level came out.
std::string RunnerLevelStepper::Describe() const {
  const LevelController* levels = levelController.Get();
  if (!levels) return "no level controller";
  const std::string place = "saved level " + engine::ToString(levels->levelCount) + ", " +
                            (levels->IsRandom() ? "random" : "ordered") + " index " +
                            engine::ToString(levels->CurrentLevelIndex());
  const LevelManager* level = levels->activeLevel.Get();
  if (!level) return place + ": no level built";
  int stages = 0;
  // Only references that are set count: five entries with one empty give 4.
  for (const engine::Ref<engine::Spline>& spline : level->splineList) stages += spline ? 1 : 0;
  std::string line = place + ": built \"" + level->gameObject().name + "\" from record " +
                     engine::ToString(levels->currentLevelID) + " (stages \"" +
                     levels->activeLevelData.stageIDs + "\"" +
                     (levels->activeLevelData.isTutorial ? ", tutorial" : "") + "), " +
                     engine::ToString(stages) + " road pieces";
  if (const FinishController* finish = level->finishController.Get())
    line += ", finish at " + Vec(finish->transform().position()) + " facing " +
            Vec(finish->transform().forward());
  return line;
}
