#pragma once
// How the desktop window (or SDL's offscreen driver, for screenshots) is opened.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
  std::string title = "Charge Lot";
  /// Window size in window points (a portrait 9:16 phone by default). The drawable may have more
  /// pixels on a high-density display; Screen::Set gets the drawable size.
  int width = 540;
  int height = 960;
  bool resizable = true;
  /// Start in desktop fullscreen (F11 and Alt+Enter toggle it at run time).
  bool fullscreen = false;
  /// Ask for a drawable at the display's full pixel density.
  bool highDensity = true;
  /// Swap interval 1 where the driver allows; a sleep-based cap paces frames either way.
  bool vsync = true;
  /// Multisample anti-aliasing samples of the scene; 0 for none (dropped when the driver
  /// refuses them).
  int msaaSamples = 4;
  /// Use SDL's offscreen video driver: a real GL context with no display at all (screenshots,
  /// CI). The window is never shown.
  bool offscreen = false;
  /// Frames to run; <= 0 runs until the window is closed.
  int frames = 0;
  /// Seed of engine::Random for the run.
  uint64_t seed = 1;
  /// Font files tried before content/fonts/DejaVuSans-Bold.ttf and the system's DejaVu.
  std::vector<std::string> fontPaths;
  /// A PNG shown as the window's icon; empty for the system's default.
  std::string iconPath;
  /// Side of the shadow map, texels; 0 turns shadows off.
  int shadowMapSize = 1024;
  /// The 3D scene's resolution as a fraction of the window's, 0.25 to 1 (the UI's overlays are
  /// drawn at full resolution).
  float resolutionScale = 1.0f;
  /// Let the renderer pick MSAA, shadow map and scale from measured frame times (starting from
  /// the values above); otherwise they stay as given. Screenshots are never timed, so they keep
  /// the values given.
  bool autoQuality = false;
};

}  // namespace engine
