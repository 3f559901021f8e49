#pragma once
// The page's canvas as the game's window: a WebGL2 context with the GL renderer on it, and the
// translation of the page's events (engine/platform/web/WebPage.js) into engine::Input and
// engine::Screen.
//
// Coordinates: the page reports pointers in drawable pixels with the origin at the top left;
// they are flipped to the engine's bottom-left origin. Fingers and pens become touches with ids
// 1 and up, the lowest free id first, as on the desktop; the mouse is touch 0. The drawable is
// the canvas's CSS size times the device pixel ratio, so the picture is sharp on a phone; the
// screen density is 160 dpi per CSS pixel on a touch device, 96 elsewhere.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

class GlRenderer;

class WebCanvas {
 public:
  struct Options {
    /// CSS selector of the page's canvas.
    std::string selector = "#canvas";
    /// Font files tried before the renderer's defaults.
    std::vector<std::string> fontPaths;
    /// Side of the shadow map, texels; 0 turns shadows off.
    int shadowMapSize = 1024;
    /// Multisampled drawing (4x, in the renderer's own target).
    bool antialias = true;
    /// Let the renderer pick MSAA, shadow map and scale from the frame times.
    bool autoQuality = true;
  };

  WebCanvas();
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Finds the canvas, makes a WebGL2 context, loads GL and the renderer, installs the page's
  /// listeners and sets the Screen. False with a clear `error` otherwise.
  bool Open(const Options& options, std::string& error);
  /// Removes the listeners and destroys the renderer and the context. Safe to repeat.
  void Close();

  /// Makes the canvas's context current and sizes its drawable to the canvas on the page.
  void BeginFrame();

  /// True while the page is hidden (another tab, the phone's home screen): no frame runs.
  bool paused() const { return _paused; }
  /// True once after the page came back (the loop then uses a normal frame time).
  bool TakeResumed();
  /// True while the WebGL context is lost (the GPU was reset); drawing waits for it to return.
  bool contextLost() const { return _contextLost; }
  int drawableWidth() const { return _drawableWidth; }
  int drawableHeight() const { return _drawableHeight; }
  /// The renderer; only while the context is not lost.
  GlRenderer& renderer() { return *_renderer; }
  /// The WebGL version and renderer strings.
  const std::string& glVersion() const { return _glVersion; }

  /// Runs, inside the page's pagehide event, when the page goes away (closed, reloaded,
  /// navigated, or put in the back-forward cache): the last moment to save anything.
  std::function<void()> onPageHide;

  /// The engine key for a key name from the page ("a", "Escape", "ShiftLeft", "F1"), KeyCode::None
  /// when it has none.
  static KeyCode MapKey(const std::string& name);

  // Called by the page (WebPage.js), through the functions of WebCanvas.cpp.
  void OnPointer(int kind, bool touch, int pointerId, int button, float x, float y);
  bool OnKey(bool down);
  void OnFocusLost();
  void OnResize();
  void OnVisibility(bool hidden);
  void OnPageHide();
  void OnContext(bool lost);

 private:
  bool MakeRenderer(std::string& error);
  void UpdateScreen();
  /// The touch id (1..) of a page pointer; allocates the lowest free id when `allocate`.
  int FingerId(int pointerId, bool allocate);
  void ReleaseFinger(int pointerId);

  Options _options;
  int _context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE, 0 when none
  std::unique_ptr<GlRenderer> _renderer;
  bool _installed = false;
  bool _paused = false;
  bool _resumed = false;
  bool _contextLost = false;
  int _drawableWidth = 0;
  int _drawableHeight = 0;
  std::string _glVersion;
  std::array<char, 64> _keyName{};
  struct Finger {
    int id = 0;
    bool used = false;
  };
  std::array<Finger, 10> _fingers{};
};

}  // namespace engine
