#pragma once
// The size and pixel density of the screen (the window's drawable area), set by the backend.

namespace engine {

class Screen {
 public:
  static int Width();    // pixels
  static int Height();   // pixels
  static float Dpi();    // dots per inch; 160 is one density-independent pixel per pixel
  /// Called by the backend when the window is created or resized.
  static void Set(int widthPixels, int heightPixels, float dpi);
};

}  // namespace engine
