#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/OrderlyExit.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/render/gl/GlDrawSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Haptics.h"

extern "C" void chargelot_web_status(int kind, const char* message);

namespace engine {
namespace {

// An animation frame this much before the next frame is due still runs it: the browser's frame
// times jitter, and skipping a frame on a display as fast as the target would show as a stutter.
constexpr double kPacingSlack = 0.25;

// The one game of the page: alive from RunInBrowser until the page goes away.
struct WebRun {
  std::unique_ptr<Scene> scene;
  WebCanvas canvas;
  std::unique_ptr<FrameLoop> loop;
  double last = 0.0;
  double deadline = 0.0;
  bool fresh = true;  // no previous frame to measure from
  bool firstFrameShown = false;
};

std::unique_ptr<WebRun>& Current() {
  static std::unique_ptr<WebRun> run;
  return run;
}

double Now() {
  return emscripten_get_now() / 1000.0;
}

float NominalFrameSeconds() {
  const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
  return 1.0f / static_cast<float>(fps);
}

void Stop() {
  std::unique_ptr<WebRun>& run = Current();
  if (!run) return;
  emscripten_cancel_main_loop();
  if (GlDrawSystem* draw = run->scene->FindSystem<GlDrawSystem>()) draw->renderer = nullptr;
  // Every OnDestroy runs here, inside the page's last event: what the game saves on
  // destruction reaches the store, which sends it to IndexedDB at once; then the store closes.
  OrderlyExit::EndNow(*run->scene);
  run->scene.reset();
  Audio::Shutdown();
  Haptics::SetBackend(nullptr);
  run->canvas.Close();
  run.reset();
}

void Frame(void*) {
  WebRun* run = Current().get();
  if (!run) return;
  WebCanvas& canvas = run->canvas;
  if (canvas.paused() || canvas.contextLost()) {
    run->fresh = true;
    return;
  }
  if (canvas.TakeResumed()) run->fresh = true;
  const double now = Now();
  const int fps = Time::TargetFrameRate();
  const double period = fps > 0 ? 1.0 / static_cast<double>(fps) : 0.0;
  // A display faster than the target frame rate: this animation frame is skipped.
  if (!run->fresh && period > 0.0 && now < run->deadline - period * kPacingSlack) return;
  const float dt = run->fresh ? NominalFrameSeconds() : static_cast<float>(now - run->last);
  // The browser presents after this returns: the time from the last frame is what the
  // renderer's quality follows (a frame that misses takes two animation frames).
  if (!run->fresh) run->canvas.renderer().AddFrameTime((now - run->last) * 1000.0);
  if (run->fresh) run->deadline = now;
  run->deadline = std::max(run->deadline + period, now - period);
  run->last = now;
  run->fresh = false;

  canvas.BeginFrame();
  GlDrawSystem::Install(*run->scene).renderer = &canvas.renderer();
  run->loop->RunFrame(dt);
  if (!run->firstFrameShown) {
    run->firstFrameShown = true;
    chargelot_web_status(1, nullptr);
  }
}

}  // namespace

bool RunInBrowser(std::unique_ptr<Scene> scene, const WebOptions& options) {
  Stop();
  auto run = std::make_unique<WebRun>();
  WebCanvas::Options co;
  co.selector = options.canvas;
  co.fontPaths = options.fontPaths;
  co.shadowMapSize = options.shadowMapSize;
  co.antialias = options.antialias;
  co.autoQuality = options.autoQuality;
  std::string error;
  if (!run->canvas.Open(co, error)) {
    Log::Error("page: " + error);
    chargelot_web_status(2, error.c_str());
    return false;
  }
  run->canvas.onPageHide = [] { Stop(); };
  Random::InitState(options.seed);
  Haptics::SetBackend(std::make_shared<WebHaptics>());
  // emscripten's OpenAL on Web Audio; it stays silent until the first press (Audio::Unlock).
  Audio::StartDefault();
  run->scene = std::move(scene);
  run->loop = std::make_unique<FrameLoop>(*run->scene);
  Current() = std::move(run);
  // 0 frames per second: the browser's animation frames drive the loop; main() returns.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, EM_FALSE);
  return true;
}

Scene* BrowserScene() {
  const std::unique_ptr<WebRun>& run = Current();
  return run ? run->scene.get() : nullptr;
}

}  // namespace engine
