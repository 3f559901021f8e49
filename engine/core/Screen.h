#pragma once
// The size and pixel density of the screen (the window's drawable area), set by the backend, and
// its safe area: the part not covered by a notch, rounded corners or system bars.

namespace engine {

class Screen {
 public:
  /// A rectangle of the screen in pixels, origin at the bottom left.
  struct Area {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };

  static int Width();    // pixels
  static int Height();   // pixels
  static float Dpi();    // dots per inch; 160 is one density-independent pixel per pixel
  /// Called by the backend when the window is created or resized.
  static void Set(int widthPixels, int heightPixels, float dpi);
  /// The screen minus the safe-area insets (the whole screen unless a backend set insets).
  static Area SafeArea();
  /// Pixels the safe area keeps clear on each side; the backend sets them where the platform
  /// reports them (the web backend: the page's env(safe-area-inset-*), see SafeAreaInsets; the
  /// SDL window has none and leaves 0). They survive resizes; negative values count as 0.
  static void SetSafeAreaInsets(float left, float bottom, float right, float top);
};

}  // namespace engine
