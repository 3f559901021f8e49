#pragma once
// The safe area as a page reports it, brought onto the game's canvas. A browser gives the insets
// of the whole viewport (CSS env(safe-area-inset-*): a notch, rounded corners, the home bar), in
// CSS pixels; the canvas may be a column in the middle of it (a turned phone, a desktop browser),
// so only the part of each inset that reaches over the canvas counts, in drawable pixels.
//
//   SafeAreaInsets::OnCanvas(page).ApplyToScreen();   // the web backend, at start and on resize

namespace engine {

class SafeAreaInsets {
 public:
  /// What the page measures, all in CSS pixels.
  struct Page {
    /// The viewport's insets (env(safe-area-inset-left) ...).
    float insetLeft = 0.0f;
    float insetTop = 0.0f;
    float insetRight = 0.0f;
    float insetBottom = 0.0f;
    /// The canvas's edges from the viewport's top left (getBoundingClientRect).
    float canvasLeft = 0.0f;
    float canvasTop = 0.0f;
    float canvasRight = 0.0f;
    float canvasBottom = 0.0f;
    /// The viewport's size (innerWidth, innerHeight).
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    /// Drawable pixels per CSS pixel (the device pixel ratio, or less where the drawable is capped).
    float pixelsPerCss = 1.0f;
  };

  /// Drawable pixels kept clear on each side of the canvas; never negative.
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  /// The insets of `page`'s viewport where they fall on its canvas. A value that is not a number
  /// counts as 0.
  static SafeAreaInsets OnCanvas(const Page& page);
  /// Screen::SetSafeAreaInsets with these.
  void ApplyToScreen() const;
};

}  // namespace engine
