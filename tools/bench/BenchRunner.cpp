#include "tools/bench/BenchRunner.h"

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <ostream>

#include "engine/physics/PhysicsWorld.h"
#include "tools/bench/Workloads.h"
#include "tools/levels/Autoplayer.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs 600 frames of `scene` at a fixed 1/60 s, `beforeFrame` first in each, and prints the cost.
void Frames(const char* name, engine::Scene& scene, const std::function<void()>& beforeFrame,
            std::ostream& out) {
  const Clock::time_point t0 = Clock::now();
  for (int f = 0; f < workloads::kFrames; ++f) {
    if (beforeFrame) beforeFrame();
    scene.RunFrame(workloads::kFrame);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  out << name << ": " << workloads::kFrames << " frames in " << seconds * 1e3 << " ms, "
      << seconds * 1e6 / workloads::kFrames << " us/frame, peak RSS " << PeakKilobytes() << " KiB\n";
}

int Levels(std::ostream& out) {
  AutoplayOptions options;
  Autoplayer bot(options, out);
  std::string error;
  if (!bot.Start(error)) {
    out << "levels: " << error << "\n";
    return 1;
  }
  const Clock::time_point t0 = Clock::now();
  LevelRun busiest;
  int won = 0;
  for (int level = 1; level <= bot.LevelCount(); ++level) {
    const LevelRun run = bot.Play(level);
    won += run.won ? 1 : 0;
    if (run.frames > 0 &&
        (busiest.frames == 0 || run.updateSeconds / run.frames > busiest.updateSeconds / busiest.frames))
      busiest = run;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  out << "levels: " << won << " of " << bot.LevelCount() << " won, " << bot.LevelCount() / wall
      << " levels per second of wall time\n";
  if (busiest.frames > 0)
    out << "levels: busiest frame in level " << busiest.level << " \"" << busiest.name
        << "\": " << busiest.updateSeconds * 1e6 / busiest.frames << " us/frame over " << busiest.frames
        << " frames\n";
  return won == bot.LevelCount() ? 0 : 1;
}

}  // namespace

int RunBench(const std::string& name, std::ostream& out) {
  const bool all = name.empty();
  bool known = false;
  if (all || name == "W0") {
    known = true;
    engine::Scene scene;
    Frames("W0 empty scene", scene, {}, out);
  }
  if (all || name == "W1") {
    known = true;
    engine::Scene scene;
    workloads::FillTweens(scene, 2000);
    Frames("W1 2000 yoyo move tweens", scene, {}, out);
  }
  if (all || name == "W2") {
    known = true;
    engine::Scene scene;
    workloads::FillSpinners(scene, 2000);
    Frames("W2 2000 updating components", scene, {}, out);
  }
  if (all || name == "W3") {
    known = true;
    engine::Scene scene;
    const std::vector<engine::Transform*> balls = workloads::FillTriggerSweep(scene);
    Frames(
        "W3 200 triggers, 200 sweeping spheres", scene, [&] { workloads::SweepBalls(balls); }, out);
    const engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
    out << "W3: " << world.statistics().enters << " enter and " << world.statistics().exits
        << " exit contacts\n";
  }
  if (all || name == "levels") return Levels(out);
  if (!known) {
    out << "bench: unknown workload \"" << name << "\" (W0, W1, W2, W3, levels)\n";
    return 2;
  }
  return 0;
}

}  // namespace tools
