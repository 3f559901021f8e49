#include "engine/platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/OrderlyExit.h"
#include "engine/platform/StartupTimings.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlRumble.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlDrawSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Haptics.h"

namespace engine {
namespace {

double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The frame time the loop uses when it has no measurement (first frame, after a pause).
float NominalFrameSeconds(const SdlWindow& window) {
  const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : window.refreshRate();
  return 1.0f / static_cast<float>(fps > 0 ? fps : 60);
}

/// Detaches the renderer from the scene when the loop ends, however it ends.
struct DrawBinding {
  GlDrawSystem& system;
  DrawBinding(Scene& scene, GlRenderer& renderer) : system(GlDrawSystem::Install(scene)) {
    system.renderer = &renderer;
  }
  ~DrawBinding() { system.renderer = nullptr; }
  DrawBinding(const DrawBinding&) = delete;
  DrawBinding& operator=(const DrawBinding&) = delete;
};

/// Plays the haptic patterns as controller rumble while the window runs, however the loop ends.
struct RumbleBinding {
  std::shared_ptr<SdlRumble> rumble = std::make_shared<SdlRumble>();
  RumbleBinding() { Haptics::SetBackend(rumble); }
  ~RumbleBinding() { Haptics::SetBackend(nullptr); }
  RumbleBinding(const RumbleBinding&) = delete;
  RumbleBinding& operator=(const RumbleBinding&) = delete;
};

}  // namespace

int RunWindowed(Scene& scene, const WindowOptions& options, std::function<bool(int frame)> beforeFrame) {
  return RunWindowed(scene, options, std::move(beforeFrame), {});
}

int RunWindowed(Scene& scene, const WindowOptions& options, std::function<bool(int frame)> beforeFrame,
                const std::function<bool()>& load) {
  SdlWindow window;
  std::string error;
  bool loaded = true;
  if (!(load ? window.Open(options, error, load, loaded) : window.Open(options, error))) {
    if (!loaded) return -2;
    Log::Error("window: " + error);
    return -1;
  }
  Random::InitState(options.seed);
  DrawBinding binding(scene, window.renderer());
  RumbleBinding rumble;
  FrameLoop loop(scene);
  double last = Now();
  double deadline = last;
  bool fresh = true;  // no previous frame to measure from
  for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
    if (!window.PumpEvents() || OrderlyExit::Requested()) break;
    if (window.paused()) {
      // Minimised or hidden: nothing sounds, and the loop sleeps until SDL has something to say.
      Audio::SetPaused(true);
      while (window.paused() && !window.quitRequested() && !OrderlyExit::Requested()) {
        SDL_WaitEventTimeout(nullptr, 250);
        window.PumpEvents();
        fresh = true;
      }
      Audio::SetPaused(false);
    }
    if (window.quitRequested() || OrderlyExit::Requested()) break;
    if (window.TakeResumed()) fresh = true;
    const double start = Now();
    const float dt = fresh ? NominalFrameSeconds(window) : static_cast<float>(start - last);
    last = start;
    if (fresh) deadline = start;
    fresh = false;
    if (beforeFrame && !beforeFrame(frame)) break;
    loop.RunFrame(dt);
    rumble.rumble->Update();
    if (frame == 0) {
      const GlRenderer::Stats& drawn = window.renderer().stats();
      StartupTimings::Mark("first frame updated and drawn (" + std::to_string(drawn.drawCalls) + " draw calls, " +
                           std::to_string(drawn.uiQuads) + " UI quads)");
    }
    window.Swap();
    // What the frame cost, before the pacing below: the renderer's quality follows it.
    window.renderer().AddFrameTime((Now() - start) * 1000.0);
    if (frame == 0) StartupTimings::FirstFramePresented();
    // Vsync paces the swap where it works; the cap keeps the target when it does not (vsync off,
    // a driver that ignores it, a display faster than the target).
    // A target of -1 ("as fast as vsync allows") is capped at the display's refresh rate, so a
    // driver without working vsync never spins.
    const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : window.refreshRate();
    if (fps > 0) {
      const double period = 1.0 / static_cast<double>(fps);
      deadline = std::max(deadline + period, Now() - period);
      const double wait = deadline - Now();
      if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  return loop.framesRun();
}

bool RenderOffscreen(Scene& scene, int frames, const WindowOptions& options, std::vector<uint8_t>& rgba,
                     int& width, int& height, std::function<bool(int frame)> beforeFrame) {
  WindowOptions o = options;
  o.offscreen = true;
  o.fullscreen = false;
  o.vsync = false;
  // Never timed, so never picked: a screenshot shows the quality the options give.
  o.autoQuality = false;
  SdlWindow window;
  std::string error;
  if (!window.Open(o, error)) {
    Log::Error("screenshot: " + error);
    return false;
  }
  Random::InitState(o.seed);
  DrawBinding binding(scene, window.renderer());
  FrameLoop loop(scene);
  const int count = std::max(frames, 1);
  for (int frame = 0; frame < count; ++frame) {
    if (OrderlyExit::Requested()) break;
    if (beforeFrame && !beforeFrame(frame)) break;
    loop.RunFrame(1.0f / 60.0f);
  }
  width = window.drawableWidth();
  height = window.drawableHeight();
  // The last frame is still in the back buffer: read it before any swap.
  window.renderer().ReadPixels(width, height, rgba);
  return true;
}

bool ShowErrorMessage(const std::string& title, const std::string& text) {
  // SDL allows this before (and without) SDL_Init.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

int TakeScreenshot(Scene& scene, int frames, const std::string& pngPath,
                   std::function<bool(int)> beforeFrame) {
  return TakeScreenshot(scene, frames, pngPath, WindowOptions{}, std::move(beforeFrame));
}

int TakeScreenshot(Scene& scene, int frames, const std::string& pngPath, const WindowOptions& options,
                   std::function<bool(int)> beforeFrame) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!RenderOffscreen(scene, frames, options, rgba, width, height, std::move(beforeFrame))) return 1;
  if (!PngWriter::Write(pngPath, width, height, rgba)) {
    Log::Error("screenshot: cannot write " + pngPath);
    return 2;
  }
  return 0;
}

}  // namespace engine
