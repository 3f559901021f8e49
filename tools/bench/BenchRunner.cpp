#include "tools/bench/BenchRunner.h"

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <ostream>

#include "engine/physics/PhysicsWorld.h"
#include "tools/bench/HeapCounter.h"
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

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs 600 frames of `scene` at a fixed 1/60 s, `beforeFrame` first in each, and prints the cost,
// per frame and per object of the workload (`objects`), and the heap allocations of the frames
// after the first.
void Frames(const std::string& name, int objects, engine::Scene& scene, const std::function<void()>& beforeFrame,
            std::ostream& out) {
  const Clock::time_point t0 = Clock::now();
  uint64_t allocations = 0;
  for (int f = 0; f < workloads::kFrames; ++f) {
    if (beforeFrame) beforeFrame();
    const uint64_t before = bench::HeapAllocations();
    scene.RunFrame(workloads::kFrame);
    if (f > 0) allocations += bench::HeapAllocations() - before;
  }
  const double seconds = Since(t0);
  const double perFrame = seconds / workloads::kFrames;
  out << name << ": " << workloads::kFrames << " frames in " << seconds * 1e3 << " ms, " << perFrame * 1e6
      << " us/frame, " << (objects > 0 ? perFrame * 1e9 / objects : 0.0) << " ns per object per frame, ";
  if (bench::Counting())
    out << static_cast<double>(allocations) / (workloads::kFrames - 1) << " allocations per frame, ";
  out << "peak RSS " << PeakKilobytes() << " KiB\n";
}

// The bot plays every level twice in one process. The first round grows the pools and caches a
// first play needs; the second shows the steady state. For each round: the game time played
// against the wall time, the update cost of the busiest level, and the heap allocations made
// inside the game's frames while a level is played (gameplay frames, from TAP TO START to the
// result screen).
int Levels(std::ostream& out) {
  AutoplayOptions options;
  if (bench::Counting()) options.allocationCount = bench::HeapAllocations;
  // CHARGELOT_HEAP_TRACE=FILE: the stacks of the second round's allocations in frames go to FILE.
  bool tracing = false;
  if (bench::TraceRequested())
    options.countedFrame = [&tracing](bool inFrame) { bench::SetTracing(tracing && inFrame); };
  Autoplayer bot(options, out);
  std::string error;
  if (!bot.Start(error)) {
    out << "levels: " << error << "\n";
    return 1;
  }
  bool allWon = true;
  for (int round = 1; round <= 2; ++round) {
    tracing = round == 2 && bench::TraceRequested();
    const Clock::time_point t0 = Clock::now();
    LevelRun busiest;
    int won = 0;
    int64_t frames = 0;
    uint64_t allocations = 0;
    uint64_t peak = 0;
    int peakLevel = 0;
    int64_t allocating = 0;
    for (int level = 1; level <= bot.LevelCount(); ++level) {
      const LevelRun run = bot.Play(level);
      won += run.won ? 1 : 0;
      frames += run.frames;
      allocations += run.allocations;
      allocating += run.allocatingFrames;
      if (run.peakAllocations > peak) {
        peak = run.peakAllocations;
        peakLevel = level;
      }
      if (run.frames > 0 &&
          (busiest.frames == 0 || run.updateSeconds / run.frames > busiest.updateSeconds / busiest.frames))
        busiest = run;
    }
    const double wall = Since(t0);
    const double game = static_cast<double>(frames) * options.frameSeconds;
    out << "levels, round " << round << ": " << won << " of " << bot.LevelCount() << " won, " << game
        << " s of game time in " << wall << " s of wall time (" << game / wall << "x), "
        << bot.LevelCount() / wall << " levels per second\n";
    if (busiest.frames > 0)
      out << "levels, round " << round << ": busiest level " << busiest.level << " \"" << busiest.name
          << "\": " << busiest.updateSeconds * 1e6 / busiest.frames << " us of update per gameplay frame over "
          << busiest.frames << " frames\n";
    if (bench::Counting())
      out << "levels, round " << round << ": " << allocations << " heap allocations in " << frames
          << " gameplay frames (" << (frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0)
          << " per frame), " << allocating << " frames allocating, at most " << peak << " in one frame"
          << (peak > 0 ? " (level " + std::to_string(peakLevel) + ")" : std::string()) << "\n";
    if (bench::Counting() && round == 2)
      out << "levels: allocation-free frames after the first round (goal: every one): "
          << (allocating == 0 ? "met" : "not met, " + std::to_string(allocating) + " of " + std::to_string(frames) +
                                            " frames allocate")
          << "\n";
    allWon = allWon && won == bot.LevelCount();
  }
  bench::WriteTrace();
  return allWon ? 0 : 1;
}

}  // namespace

int RunBench(const std::string& name, int count, std::ostream& out) {
  const bool all = name.empty();
  bool known = false;
  if (count < 0) {
    out << "bench: --count wants a positive number\n";
    return 2;
  }
  const int objects = count > 0 ? count : 2000;
  if (all || name == "W0") {
    known = true;
    engine::Scene scene;
    Frames("W0 empty scene", 0, scene, {}, out);
  }
  if (all || name == "W1") {
    known = true;
    engine::Scene scene;
    workloads::FillTweens(scene, objects);
    Frames("W1 " + std::to_string(objects) + " yoyo move tweens", objects, scene, {}, out);
  }
  if (all || name == "W2") {
    known = true;
    engine::Scene scene;
    workloads::FillSpinners(scene, objects);
    Frames("W2 " + std::to_string(objects) + " updating components", objects, scene, {}, out);
  }
  if (all || name == "W3") {
    known = true;
    const int rows = count > 0 ? count : workloads::kSweepRows;
    const int movers = rows * workloads::kSweepColumns;
    engine::Scene scene;
    const std::vector<engine::Transform*> balls = workloads::FillTriggerSweep(scene, rows);
    Frames("W3 " + std::to_string(movers) + " triggers, " + std::to_string(movers) + " sweeping spheres", movers,
           scene, [&] { workloads::SweepBalls(balls); }, out);
    const engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
    out << "W3: " << world.statistics().enters << " enter and " << world.statistics().exits
        << " exit contacts\n";
  }
  if (all || name == "teardown") {
    known = true;
    // A scene of `objects` objects with a component each, destroyed whole: OnDisable/OnDestroy of
    // every object, then the memory.
    auto scene = std::make_unique<engine::Scene>();
    workloads::FillSpinners(*scene, objects);
    scene->RunFrame(workloads::kFrame);
    const Clock::time_point t0 = Clock::now();
    scene.reset();
    const double seconds = Since(t0);
    out << "teardown of " << objects << " objects: " << seconds * 1e3 << " ms, "
        << seconds * 1e9 / objects << " ns per object\n";
  }
  if (all || name == "levels") return Levels(out);
  if (!known) {
    out << "bench: unknown workload \"" << name << "\" (W0, W1, W2, W3, teardown, levels)\n";
    return 2;
  }
  return 0;
}

}  // namespace tools
