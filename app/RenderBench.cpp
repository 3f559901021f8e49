/*
 * Measures what a whole frame costs by playing a level in an offscreen window and prints the
 * figures. The main scene is loaded and timed first, then one loop runs every frame: frame 0 shows
 * the loading screen, frame 1 plays a short scenario up to the level, and later frames drag a
 * plug. Frame times go to the renderer, which may change its quality, and after a warm-up also to
 * the list the percentiles come from. The run works on in-memory saved data and a fixed network
 * answer.
 */
#include "app/RenderBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlDrawSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace chargelot {

// Set during static initialisation, then overwritten at the top of main, so the printed start-up
// times count from there.
std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the VmHWM line, the peak resident size in KiB: 6 skips the label and atol the blanks after
// it. Gives -1 when there is no such line or the file cannot be opened.
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Nearest-rank percentile for p above 0 and up to 1. With 600 values p 0.99 picks index ceil(594)
// - 1 = 593, and p 1.0 index 599, the maximum. The list is taken by value, so sorting leaves the
// caller's in frame order, which the slice of settled frames depends on.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t i =
      std::min(values.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())) - 1));
  return values[i];
}

}  // namespace

int RunRenderBench(int level, const RunOptions& run) {
  // Swapped in before the scene exists, so that the level key and coins of this run do not land in
  // the player's progress.
  auto saved = engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
  // The start button asks the network; a forced answer keeps the no-connection screen out of the
  // run.
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  engine::Random::InitState(run.loop.seed);
  // Sound starts as in the game, so the first frame below pays what the game's pays.
  engine::Audio::StartDefault();
  int status = 0;
  {
    engine::Scene scene;
    const auto loadStart = std::chrono::steady_clock::now();
    if (!LoadGame(scene, std::cerr)) {
      engine::Audio::Shutdown();
      return 1;
    }
    const double loadMs = Milliseconds(std::chrono::steady_clock::now() - loadStart);
    const double mainMs = Milliseconds(loadStart - g_processStart);
    // To the level in play: the real start button, then a car on its way.
    std::ostringstream steps;
    steps << "set key Level " << level << "\n"
          << "wait-until state Menu timeout 5\nwait 1.0\nclick TapToStartButton\nwait 1.0\n";
    tools::Scenario scenario;
    std::string error;
    if (!tools::ParseScenario(steps.str(), "render-bench", scenario, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    constexpr int kWarmUp = 60;
    constexpr int kMeasured = 600;
    std::vector<double> frameMs;
    // Reserved up front so the list does not reallocate between measured frames.
    frameMs.reserve(kMeasured);
    double firstFrameMs = 0.0;
    int lastChange = -1;  // the measured frame after which auto picking last changed the quality
    // A window as the game opens one, under the offscreen driver, presenting every frame; not
    // paced, so that the figures are what a frame costs.
    engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.msaaSamples = run.quality.msaaSamples;
    options.shadowMapSize = run.quality.shadowMapSize;
    options.resolutionScale = run.quality.resolutionScale;
    options.autoQuality = run.autoQuality;
    engine::SdlWindow window;
    std::string openError;
    bool ok = window.Open(options, openError);
    if (!ok) std::cerr << "render bench: " << openError << "\n";
    const int width = window.drawableWidth();
    const int height = window.drawableHeight();
    if (ok) {
      engine::GlDrawSystem& draw = engine::GlDrawSystem::Install(scene);
      // The draw system only borrows the renderer, which belongs to the window.
      draw.renderer = &window.renderer();
      engine::FrameLoop loop(scene);
      // Frames 0 and 1 are set-up, 2 to 61 warm up and 62 to 661 are measured, which makes 600.
      for (int frame = 0; ok && frame < kWarmUp + kMeasured + 2; ++frame) {
        window.PumpEvents();
        const auto start = std::chrono::steady_clock::now();
        // Frame 0 is the loading screen as a player first sees it; the level is reached after it.
        if (frame == 1) {
          // The scenario runs frames of its own inside this one; its log is printed only when it
          // fails.
          std::ostringstream log;
          ok = tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, log);
          if (!ok) std::cerr << log.str();
        }
        // A finger keeps dragging the first source plug round a small circle over the ground.
        engine::Camera* camera = engine::Camera::main();
        engine::GameObject* plug = scene.Find("Plug A1");
        if (camera && plug && frame >= 2) {
          // One drag lasts 120 frames: press at phase 0, moves for 1 to 118, release at 119. The
          // press lands on the plug's centre, not on the circle, so that it hits the plug. At
          // phase 30 the angle is a quarter turn and the finger is 40 points from the centre along
          // y.
          const int phase = (frame - 2) % 120;
          const engine::Vec3 home = camera->WorldToScreenPoint(plug->transform().position());
          const float angle = static_cast<float>(phase) / 120.0f * 6.2831853f;
          const engine::Vec2 p{home.x + 40.0f * std::cos(angle), home.y + 40.0f * std::sin(angle)};
          if (phase == 0)
            engine::Input::QueuePointerDown(engine::Input::MouseTouchId, home.x, home.y);
          else if (phase == 119)
            engine::Input::QueuePointerUp(engine::Input::MouseTouchId, p.x, p.y);
          else
            engine::Input::QueuePointerMove(engine::Input::MouseTouchId, p.x, p.y);
        }
        // Taken after the scenario and the queued input, so neither counts as frame cost.
        const auto frameStart = std::chrono::steady_clock::now();
        loop.RunFrame(1.0f / 60.0f);
        window.Swap();
        const auto end = std::chrono::steady_clock::now();
        if (frame == 0) firstFrameMs = Milliseconds(end - g_processStart);
        // Read before the time is handed over, because AddFrameTime is where the quality may
        // change.
        const int changes = window.renderer().qualityChanges();
        window.renderer().AddFrameTime(Milliseconds(end - frameStart));
        // Counted from the first measured frame: a change at frame 161 is stored as 99, one during
        // the warm-up as a negative number.
        if (window.renderer().qualityChanges() != changes) lastChange = frame - kWarmUp - 2;
        if (frame > kWarmUp + 1) frameMs.push_back(Milliseconds(end - frameStart));
        (void)start;
      }
      // The window is declared after the scene and so destroyed before it; the draw system must
      // not keep a pointer to its renderer.
      draw.renderer = nullptr;
    }
    const bool rendered = ok;
    if (!rendered || !ok) {
      status = 1;
    } else {
      const engine::RenderQuality& q = window.renderer().quality();
      std::printf("render bench: level %d, %d frames measured at %dx%d under the offscreen driver, %s quality\n"
                  "  (%s%s)\n",
                  level, static_cast<int>(frameMs.size()), width, height, run.autoQuality ? "auto" : "pinned",
                  run.autoQuality ? "settled on " : "", q.Describe().c_str());
      std::printf("  frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms (whole frame: update, draw, present)\n",
                  Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), Percentile(frameMs, 1.0));
      if (run.autoQuality) {
        // The frames after the last change: what a player sees once the choice is made.
        const size_t from = lastChange < 0 ? 0 : std::min(frameMs.size(), static_cast<size_t>(lastChange + 1));
        // A last change after frame 99 leaves frames 100 to 599; a negative one leaves the whole
        // list.
        const std::vector<double> settled(frameMs.begin() + static_cast<std::ptrdiff_t>(from), frameMs.end());
        std::printf("  %d quality changes, the last after measured frame %d; the %d frames after it:\n"
                    "  p50 %.2f ms, p99 %.2f ms\n",
                    window.renderer().qualityChanges(), lastChange, static_cast<int>(settled.size()),
                    Percentile(settled, 0.5), Percentile(settled, 0.99));
      }
      // The three parts add up to the first-frame time, the last being what remains after the
      // other two.
      std::printf("  process start to the first frame presented: %.0f ms (%.0f ms to the main scene's load, the main scene\n"
                  "  with its level templates %.0f ms, then window, context, shaders, font and the first frame %.0f ms)\n",
                  firstFrameMs, mainMs, loadMs, firstFrameMs - mainMs - loadMs);
      std::printf("  peak resident memory: %.1f MiB\n", static_cast<double>(PeakResidentKiB()) / 1024.0);
    }
  }
  engine::Audio::Shutdown();
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
  // Put back only after the block above has destroyed the scene, so anything it saves on the way
  // out goes to the in-memory store.
  engine::KeyValueStore::SetDefault(std::move(saved));
  return status;
}

}  // namespace chargelot
