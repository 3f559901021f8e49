/*
 * Loads the runner scene, then either plays it on autopilot or builds one level record for a still
 * view. In the played run, a callback before each frame reads the level and the runner. It steers
 * through pointer events on the joystick, or has the stepper move on after a finish, a fall or a
 * time limit. A changed level handle resets the state kept per level. Both entry points put an
 * in-memory store in place before loading, and the previous one returns when they exit.
 */
#include "examples/runner/RunnerDemo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/Game/CameraController.h"
#include "examples/runner/RunnerLevelStepper.h"
#include "game/Levels/LevelController.h"
#include "game/Player/PlayerAnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/services/KeyValueStore.h"

namespace Demos {

namespace {

constexpr int kFingerId = 1;
constexpr float kWaypointReach = 1.0f;  // metres, on the ground plane
constexpr float kFallDepth = 4.0f;      // metres below the lowest road point that count as fallen
constexpr int kFramesAtFinish = 45;     // the runner rests at the finish before the next level

std::string Vec(const engine::Vec3& v) {
  return "(" + engine::ToString(v.x) + ", " + engine::ToString(v.y) + ", " + engine::ToString(v.z) + ")";
}

// Points along the built roads in order, ending at the finish.
std::vector<engine::Vec3> Waypoints(const LevelManager& level) {
  std::vector<engine::Vec3> points;
  for (const engine::Ref<engine::Spline>& ref : level.splineList) {
    const engine::Spline* spline = ref.Get();
    if (!spline) continue;
    // Samples each piece at 0.2, 0.4, 0.6, 0.8 and 1.0, leaving out its start. Three pieces and a
    // finish give 16 points.
    for (int i = 1; i <= 5; ++i) points.push_back(spline->EvaluatePosition(static_cast<float>(i) * 0.2f));
  }
  if (const FinishController* finish = level.finishController.Get())
    points.push_back(finish->transform().position());
  return points;
}

// The scene's saved level lives in memory while the demo or preview runs.
class MemoryProgress {
 public:
  // SetDefault hands back the store it replaces. It is kept here until the destructor restores it,
  // which covers the early returns too.
  MemoryProgress() : _previous(engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory())) {}
  ~MemoryProgress() { engine::KeyValueStore::SetDefault(std::move(_previous)); }
  MemoryProgress(const MemoryProgress&) = delete;
  MemoryProgress& operator=(const MemoryProgress&) = delete;

 private:
  std::unique_ptr<engine::KeyValueStore> _previous;
};

bool LoadRunnerScene(engine::Scene& scene, std::ostream& err) {
  const engine::LoadResult loaded = engine::SceneFile::Load(scene, RunnerScenePath);
  // Messages are written even if the load counts as successful; only ok() decides the result.
  for (const std::string& line : loaded.errors) err << line << '\n';
  return loaded.ok();
}

}  // namespace

int RunRunnerDemo(engine::Scene& scene, std::ostream& out, int frames) {
  const MemoryProgress progress;
  engine::Input::Reset();
  engine::Log::Capture log;
  engine::Log::SetEcho(false);
  size_t printed = 0;
  auto flush = [&](int frame) {
    for (; printed < log.Entries().size(); ++printed)
      out << "[frame " << frame << "] " << log.Entries()[printed].text << '\n';
  };
  if (!LoadRunnerScene(scene, out)) {
    // Echo has no scope guard here, so each return after it is switched off must switch it on
    // again.
    engine::Log::SetEcho(true);
    return 1;
  }
  const engine::Ref<LevelController> levels = scene.FindObjectOfType<LevelController>();
  const engine::Ref<RunnerLevelStepper> stepper = scene.FindObjectOfType<RunnerLevelStepper>();
  const engine::Ref<engine::Joystick> joystick = scene.FindObjectOfType<engine::Joystick>();
  if (!levels || !stepper || !joystick) {
    out << "runner demo: " << RunnerScenePath
        << " needs a LevelController, a RunnerLevelStepper and a Joystick\n";
    engine::Log::SetEcho(true);
    return 1;
  }
  // At least 1, so an empty catalogue does not divide by zero below.
  const int recordCount = std::max(1, static_cast<int>(levels->levelData.size()));
  // 6000 frames over 20 records give 300 each. With 1000 frames the share would be 50, so the
  // floor of 120 applies and the run ends before the last records.
  const int framesPerLevel = std::max(120, frames / recordCount);

  // The autopilot: a finger on the joystick pushed towards the next point along the road.
  engine::ObjectHandle current;
  std::vector<engine::Vec3> waypoints;
  size_t next = 0;
  int levelFrames = 0;
  int atFinish = -1;  // frames since the finish was reached, or -1
  bool retried = false;
  bool fingerDown = false;
  float lowest = 0.0f;
  int built = 0;
  int finished = 0;

  // Called wherever steering stops. Lifting the finger keeps the stick from being held into the
  // next level, and the next steering frame starts with a new press.
  auto leave = [&](int frame, const char* how) {
    if (fingerDown) engine::Input::QueuePointerUp(kFingerId, joystick->center.x, joystick->center.y);
    fingerDown = false;
    out << "[frame " << frame << "] " << how << '\n';
  };

  engine::FrameLoopOptions options;
  options.frames = frames;
  options.seed = 1;
  const int ran = engine::RunHeadless(scene, options, [&](int index) {
    // Lines logged while the scene was loading come out here first, tagged as frame 0.
    flush(index);
    const int frame = index + 1;
    const LevelManager* level = levels->activeLevel.Get();
    const PlayerController* runner = levels->playerController.Get();
    // Nothing counts against a level's share of frames until both exist.
    if (!level || !runner) return true;
    // Comparing handles rather than level numbers lets a rebuild of the same record reset the
    // state too. The retried flag is left alone here, or every rebuilt level would earn another
    // retry.
    if (level->Handle() != current) {
      current = level->Handle();
      waypoints = Waypoints(*level);
      next = 0;
      levelFrames = 0;
      atFinish = -1;
      lowest = 0.0f;
      // Starts from 0, so a road wholly above the ground still has its fall limit at -4; a lowest
      // point of -3 puts it at -7.
      for (const engine::Vec3& p : waypoints) lowest = std::min(lowest, p.y);
      ++built;
    }
    ++levelFrames;
    const engine::Vec3 position = runner->transform().position();

    // The test for -1 comes first, so the counter moves only after a finish: one reached in frame
    // 500 leads to the next level in frame 545.
    if (atFinish >= 0 && ++atFinish >= kFramesAtFinish) {
      const PlayerAnimationController* anim = runner->GetComponent<PlayerAnimationController>();
      const engine::Animator* animator = anim ? anim->animator.Get() : nullptr;
      out << "[frame " << frame << "] upgrade flag now "
          << (animator && animator->GetBool(PlayerAnimationController::Upgrade) ? "set" : "clear") << '\n';
      leave(frame, "next level");
      retried = false;
      stepper->Next();
      return true;
    }
    if (atFinish < 0 && position.y < lowest - kFallDepth) {
      leave(frame, ("the runner fell off the road at " + Vec(position)).c_str());
      // The first fall rebuilds the level, a second one gives it up.
      if (!retried) {
        retried = true;
        stepper->Retry();
      } else {
        retried = false;
        stepper->Next();
      }
      return true;
    }
    // Skipped once the finish is reached, so the rest there is not cut short.
    if (atFinish < 0 && levelFrames >= framesPerLevel) {
      leave(frame, "out of time for this level");
      retried = false;
      stepper->Next();
      return true;
    }
    if (levelFrames % 90 == 0) {
      const PlayerAnimationController* anim = runner->GetComponent<PlayerAnimationController>();
      const engine::Animator* animator = anim ? anim->animator.Get() : nullptr;
      const engine::CharacterController* body = runner->characterController.Get();
      out << "[frame " << frame << "] runner at " << Vec(position) << ", heading "
          << engine::ToString(runner->targetAngle()) << ", "
          << (body && body->isGrounded() ? "grounded" : "airborne") << ", MoveSpeed "
          << engine::ToString(animator ? animator->GetFloat(PlayerAnimationController::MoveSpeed) : 0.0f)
          << ", waypoint " << next << "/" << waypoints.size() << '\n';
    }

    // A loop, as several points may be within reach in one frame. Points are passed strictly in
    // order and height is ignored; a gap of exactly 1 m counts as reached.
    while (next < waypoints.size()) {
      const engine::Vec3 gap = waypoints[next] - position;
      if (glm::length(engine::Vec2(gap.x, gap.z)) > kWaypointReach) break;
      ++next;
    }
    // A level without any waypoints also lands here, on its first frame.
    if (atFinish < 0 && next >= waypoints.size()) {
      ++finished;
      atFinish = 0;
      leave(frame, ("the runner reached the finish at " + Vec(position) + "; upgrade pop").c_str());
      // Fetched through the controller because runner points to const. The flag is reported when
      // the rest at the finish ends.
      if (PlayerAnimationController* anim =
              levels->playerController->GetComponent<PlayerAnimationController>())
        anim->UpgradeAnim();
      return true;
    }
    if (atFinish >= 0) return true;
    // Joystick up is world forward and right is world right, so the stick points along the gap.
    const engine::Vec3 gap = waypoints[next] - position;
    // Never a zero vector: the loop above stopped at a point more than 1 m away.
    const engine::Vec2 direction = glm::normalize(engine::Vec2(gap.x, gap.z));
    // A gap of (3, 4) gives the direction (0.6, 0.8), so with a radius of 100 the finger sits at
    // (54, 72) from the centre.
    const engine::Vec2 finger = joystick->center + direction * (joystick->radius * 0.9f);
    if (!fingerDown) {
      // The press lands on the centre and the move follows in the same frame, so the drag starts
      // from rest.
      engine::Input::QueuePointerDown(kFingerId, joystick->center.x, joystick->center.y);
      fingerDown = true;
    }
    engine::Input::QueuePointerMove(kFingerId, finger.x, finger.y);
    return true;
  });
  // The callback prints only what earlier frames wrote, so the last frame's lines are still
  // waiting.
  flush(ran);
  out << "runner demo: " << ran << " frames, " << built << " levels built, " << finished
      << " finishes reached\n";
  engine::Log::SetEcho(true);
  engine::Input::Reset();
  return 0;
}

bool BuildLevelRecord(engine::Scene& scene, int levelId, std::ostream& err) {
  const MemoryProgress progress;
  if (!LoadRunnerScene(scene, err)) return false;
  LevelController* levels = scene.FindObjectOfType<LevelController>();
  if (!levels) {
    err << RunnerScenePath << " has no LevelController\n";
    return false;
  }
  // A preview shows one record only: the stepper would build the first level on its own.
  if (RunnerLevelStepper* stepper = scene.FindObjectOfType<RunnerLevelStepper>()) stepper->SetEnabled(false);
  // Records are found by their levelID, not by their place in the list.
  const auto record = std::find_if(levels->levelData.begin(), levels->levelData.end(),
                                   [levelId](const Game::LevelData& r) { return r.levelID == levelId; });
  if (record == levels->levelData.end()) {
    err << "no level record " << levelId << " in " << RunnerScenePath << '\n';
    return false;
  }
  // Captures the build's messages so that a refusal can be explained in err.
  engine::Log::Capture log;
  record->CreateTempLevel(scene);
  const LevelManager* level = record->tempLevel.Get();
  if (!level) {
    for (const engine::LogEntry& line : log.Entries()) err << line.text << '\n';
    return false;
  }

  // Frame the whole road: above and behind its middle, far enough for its size.
  engine::Vec3 low(0.0f);
  // Both corners start at the origin, so it is part of the box: points from z = 10 to 50 give a
  // middle of z = 25.
  engine::Vec3 high(0.0f);
  for (const engine::Vec3& p : Waypoints(*level)) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const engine::Vec3 middle = (low + high) * 0.5f;
  const float size = glm::length(high - low);
  // A size of 100 puts the eye 86 above and 49 behind the middle. The fixed parts keep it off the
  // middle when the size is 0.
  const engine::Vec3 eye = middle + engine::Vec3(0.0f, size * 0.8f + 6.0f, -size * 0.45f - 4.0f);
  if (CameraController* cameras = scene.FindObjectOfType<CameraController>()) {
    for (engine::VirtualCamera* camera : {cameras->startCamera.Get(), cameras->gameCamera.Get()}) {
      if (!camera) continue;
      // Both targets are dropped so that the cameras keep the pose set here, and both cameras get
      // the same view.
      camera->follow.Reset();
      camera->lookAt.Reset();
      camera->transform().SetPosition(eye);
      camera->transform().LookAt(middle);
    }
  }
  return true;
}

}  // namespace Demos
