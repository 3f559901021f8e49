#pragma once
// The windowed backend (SDL2 + the GL renderer) beside the headless one: the frame loop in a
// desktop window, and screenshots through SDL's offscreen driver.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/sdl/WindowOptions.h"

namespace engine {

class Scene;

/// Runs `scene` in a window until it is closed (or options.frames have run, or `beforeFrame`
/// returns false). Each frame: SDL events fed to Input, beforeFrame(frameIndex), Scene::RunFrame
/// with the real time since the last frame (drawing at FrameStage::Draw), then the swap; paced to
/// Time::TargetFrameRate() by vsync and a sleep cap. While the window is minimised or hidden no
/// frame runs and audio is paused, and the first frame after it comes back gets a normal frame
/// time. Haptic patterns play as rumble on the game controllers plugged in. Escape reaches
/// the game as KeyCode::Escape; F11 and Alt+Enter toggle fullscreen.
/// An exit asked for through OrderlyExit (SIGTERM, SIGINT, SIGHUP) ends the loop like a closed
/// window. Returns the frames run, or -1 when no window or GL context could be made (the reason
/// is logged). The scene stays alive: destroying it afterwards runs every OnDestroy.
int RunWindowed(Scene& scene, const WindowOptions& options = {},
                std::function<bool(int frame)> beforeFrame = {});
/// RunWindowed for a scene that `load` fills: it runs on a worker thread while the window, the
/// GL context and the renderer are made (SdlWindow::Open with work alongside), and the window is
/// shown only once it has returned true. Returns -2 when it returned false (it reports why
/// itself; no window was shown), else as RunWindowed.
int RunWindowed(Scene& scene, const WindowOptions& options, std::function<bool(int frame)> beforeFrame,
                const std::function<bool()>& load);

/// Runs `frames` frames of `scene` at a fixed 1/60 s under SDL's offscreen driver (a real GL
/// context, no display) with the random source seeded from options.seed, and reads the last
/// frame into `rgba` (width * height * 4 bytes, top row first; the size is options.width x
/// options.height, stored in `width` and `height`). The same scene built the same way gives the
/// same pixels (seed engine::Random before building a scene whose building draws from it).
/// False with the reason logged when the driver or GL is unavailable.
bool RenderOffscreen(Scene& scene, int frames, const WindowOptions& options, std::vector<uint8_t>& rgba,
                     int& width, int& height, std::function<bool(int frame)> beforeFrame = {});

/// Shows `text` in a message box of the desktop (a player who started the game from a menu sees
/// no terminal). False when no box could be shown (no display); the caller has printed it too.
bool ShowErrorMessage(const std::string& title, const std::string& text);

/// RenderOffscreen with the default window size (540 x 960), written to `pngPath`.
/// Returns 0 on success, 1 when rendering failed, 2 when the file could not be written.
int TakeScreenshot(Scene& scene, int frames, const std::string& pngPath,
                   std::function<bool(int)> beforeFrame = {});
/// The same with explicit options (size, MSAA, shadows).
int TakeScreenshot(Scene& scene, int frames, const std::string& pngPath, const WindowOptions& options,
                   std::function<bool(int)> beforeFrame = {});

}  // namespace engine
