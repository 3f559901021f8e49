#pragma once
// The browser backend beside the window and headless ones: the frame loop in the page's canvas,
// driven by the browser's animation frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct WebOptions {
  /// CSS selector of the page's canvas.
  std::string canvas = "#canvas";
  /// Font files tried before the renderer's defaults (the page packs its font with the content).
  std::vector<std::string> fontPaths;
  /// Side of the shadow map, texels; 0 turns shadows off.
  int shadowMapSize = 1024;
  /// Multisampled drawing.
  bool antialias = true;
  /// Let the renderer pick MSAA, shadow map and scale from the frame times.
  bool autoQuality = true;
  /// Seed of engine::Random for the run.
  uint64_t seed = 1;
};

/// Runs `scene` in the page's canvas, with sound (Audio::StartDefault), and returns at once: from then on the browser calls a frame
/// on each animation frame (Scene::RunFrame with the real time since the last one, drawing at
/// FrameStage::Draw), paced to Time::TargetFrameRate() on displays faster than it. While the page
/// is hidden no frame runs, and the first frame after it comes back gets a normal frame time.
/// When the page goes away (pagehide: closed, reloaded, navigated) the scene is destroyed inside
/// that event, so everything the game saves on destruction is saved. The page is told of the
/// first frame drawn and of a fatal error through Module.onGameStatus(kind, message) (kind 1:
/// first frame, 2: stopped).
/// Returns false, with the reason logged and shown on the page, when there is no WebGL2.
bool RunInBrowser(std::unique_ptr<Scene> scene, const WebOptions& options = {});

/// The scene RunInBrowser runs, or null before it starts and after the page went away.
Scene* BrowserScene();

}  // namespace engine
