#pragma once
// The desktop window: an SDL2 window with a GL context, its renderer, and the translation of
// SDL's events into engine::Input and engine::Screen.
//
// Coordinates: SDL reports the mouse in window points with the origin at the top left, fingers
// normalised to 0..1 of the window. Both are scaled to drawable pixels (the size Screen::Set
// gets) and flipped to the engine's bottom-left origin. Fingers become touches with ids 1 and up
// (the mouse is touch 0); the mouse events SDL synthesises from touches are dropped so that a
// finger is never counted twice.

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/platform/sdl/WindowOptions.h"

namespace engine {

class GlRenderer;

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Initialises SDL video, opens the window, makes a GL context (3.3 core, else ES 3.0),
  /// loads GL and the renderer, and sets the Screen. False with a clear `error` otherwise.
  bool Open(const WindowOptions& options, std::string& error);
  /// Open, while `alongside` runs on a worker thread: work that needs no window, such as
  /// loading the game's scene while the GL driver starts. The window stays hidden and the Screen
  /// unset until `alongside` has returned, so that work sees what it would see before Open.
  /// When it returns false the window is closed without ever being shown, `alongsideOk` is
  /// false and Open returns false with `error` empty. An exception it throws is thrown here.
  bool Open(const WindowOptions& options, std::string& error, const std::function<bool()>& alongside,
            bool& alongsideOk);
  /// Destroys the renderer, the context and the window; shuts SDL video down. Safe to repeat.
  void Close();

  /// Reads every pending SDL event (see HandleEvent). False once the window was asked to close.
  bool PumpEvents();
  /// One SDL event: input, resizes, minimise and restore, fullscreen keys, close.
  void HandleEvent(const SDL_Event& event);
  /// Shows the frame drawn into the back buffer.
  void Swap();
  void ToggleFullscreen();

  /// True while the window is minimised or hidden: the loop then waits instead of running frames.
  bool paused() const { return _paused; }
  /// True once after the window came back from a pause (the loop then uses a normal frame time).
  bool TakeResumed();
  bool quitRequested() const { return _quit; }
  /// True when the swap interval of 1 was accepted.
  bool vsync() const { return _vsync; }
  /// The refresh rate of the window's display in Hz (60 when SDL cannot tell).
  int refreshRate() const;
  int drawableWidth() const { return _drawableWidth; }
  int drawableHeight() const { return _drawableHeight; }
  SDL_Window* window() const { return _window; }
  GlRenderer& renderer() { return *_renderer; }
  /// True when the window was given the icon WindowOptions::iconPath names.
  bool hasIcon() const { return _hasIcon; }
  /// The GL version string of the context.
  const std::string& glVersion() const { return _glVersion; }

  /// The engine key for an SDL key, KeyCode::None when it has none.
  static KeyCode MapKey(SDL_Keycode key);

 private:
  class Alongside;
  bool OpenWith(const WindowOptions& options, std::string& error, Alongside* alongside);
  void UpdateScreen();
  /// The touch id (1..) of an SDL finger; allocates the lowest free id when `allocate`.
  int FingerId(SDL_FingerID finger, bool allocate);
  void ReleaseFinger(SDL_FingerID finger);

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  std::unique_ptr<GlRenderer> _renderer;
  int _windowSamples = 0;  // MSAA samples of the window itself (a pinned quality)
  bool _videoInitialised = false;
  bool _paused = false;
  bool _resumed = false;
  bool _quit = false;
  bool _vsync = false;
  bool _hasIcon = false;
  int _windowWidth = 0;
  int _windowHeight = 0;
  int _drawableWidth = 0;
  int _drawableHeight = 0;
  std::string _glVersion;
  struct Finger {
    SDL_FingerID id = 0;
    bool used = false;
  };
  std::array<Finger, 10> _fingers{};
};

}  // namespace engine
