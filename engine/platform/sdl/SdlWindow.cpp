#include "engine/platform/sdl/SdlWindow.h"

// [SECTION] opening and closing
// [SECTION] events
// [SECTION] keys
// [SECTION] fingers

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/StartupTimings.h"
#include "engine/platform/sdl/WindowIcon.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {
namespace {

struct ContextAttempt {
  int major;
  int minor;
  int profile;
  bool es;
  const char* name;
};

// Desktop GL 3.3 core first; GL ES 3.0 (the same shaders with the ES header) when that fails.
constexpr ContextAttempt kAttempts[] = {
    {3, 3, SDL_GL_CONTEXT_PROFILE_CORE, false, "OpenGL 3.3 core"},
    {3, 0, SDL_GL_CONTEXT_PROFILE_ES, true, "OpenGL ES 3.0"},
};

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
  Close();
}

// [SECTION] opening and closing

// Work running on a worker thread from construction; Join waits for it and gives its result (an
// exception thrown there is thrown again on the joining thread). Always joined by the destructor.
class SdlWindow::Alongside {
 public:
  explicit Alongside(const std::function<bool()>& work) {
    if (!work) return;
    _thread = std::thread([this, &work] {
      try {
        _ok = work();
      } catch (...) {
        _thrown = std::current_exception();
      }
    });
  }
  ~Alongside() {
    if (_thread.joinable()) _thread.join();
  }
  Alongside(const Alongside&) = delete;
  Alongside& operator=(const Alongside&) = delete;
  bool Join() {
    if (_thread.joinable()) _thread.join();
    if (_thrown) std::rethrow_exception(std::exchange(_thrown, nullptr));
    return _ok;
  }

 private:
  std::thread _thread;
  bool _ok = true;
  std::exception_ptr _thrown;
};

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  return OpenWith(options, error, nullptr);
}

bool SdlWindow::Open(const WindowOptions& options, std::string& error, const std::function<bool()>& alongside,
                     bool& alongsideOk) {
  Alongside work(alongside);
  const bool opened = OpenWith(options, error, &work);
  alongsideOk = work.Join();
  if (alongsideOk) return opened;
  Close();
  error.clear();
  return false;
}

bool SdlWindow::OpenWith(const WindowOptions& options, std::string& error, Alongside* alongside) {
  Close();
  if (options.offscreen) {
    // Overrides SDL_VIDEODRIVER too: a screenshot never opens a real window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // Fingers are handled as touches; the mouse events SDL makes from them are dropped below, and
  // mouse events never become touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SIGINT and SIGTERM belong to engine::OrderlyExit (which also takes SIGHUP), not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const int init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (init != 0) {
    error = std::string("SDL video could not start") +
            (options.offscreen ? " with the offscreen driver" : "") + ": " + SDL_GetError();
    return false;
  }
  _videoInitialised = true;
  StartupTimings::Mark("SDL video started");
  if (options.offscreen && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
    error = std::string("SDL video runs the '") + SDL_GetCurrentVideoDriver() +
            "' driver already; the offscreen driver cannot start beside it";
    Close();
    return false;
  }

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDensity) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.offscreen || alongside) flags |= SDL_WINDOW_HIDDEN;

  const ContextAttempt* chosen = nullptr;
  std::string failures;
  for (const ContextAttempt& attempt : kAttempts) {
    // A pinned quality with MSAA gets a multisampled window, drawn into directly (the cheapest
    // way on llvmpipe, and the pixels screenshots have always had); otherwise the window is
    // plain and the renderer multisamples in its own target, so that MSAA can change at run
    // time. With multisampling first when asked for, then without: some drivers refuse it.
    const int wanted = options.autoQuality ? 0 : std::max(options.msaaSamples, 0);
    const int sampleChoices[2] = {wanted, 0};
    for (int k = 0; k < (wanted > 0 ? 2 : 1); ++k) {
      const int samples = sampleChoices[k];
      SDL_GL_ResetAttributes();
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
      _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
      if (_window) _context = SDL_GL_CreateContext(_window);
      if (_context) {
        _windowSamples = samples;
        break;
      }
      failures +=
          std::string(attempt.name) + (samples > 0 ? " with MSAA" : "") + ": " + SDL_GetError() + "; ";
      if (_window) SDL_DestroyWindow(_window);
      _window = nullptr;
    }
    if (_context) {
      chosen = &attempt;
      break;
    }
  }
  if (!chosen) {
    error = "no OpenGL context (tried OpenGL 3.3 core and OpenGL ES 3.0): " + failures;
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  StartupTimings::Mark("window and GL context made");
  if (!options.iconPath.empty()) {
    std::string iconError;
    _hasIcon = WindowIcon::Apply(_window, options.iconPath, iconError);
    if (!_hasIcon) Log::Warning("window: no icon: " + iconError);
  }
  const char* missing = nullptr;
  if (!gl::LoadGlApi(&SDL_GL_GetProcAddress, &missing)) {
    error = std::string("the GL context lacks ") + (missing ? missing : "a function");
    Close();
    return false;
  }
  const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
  const auto* device = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
  _glVersion = std::string(version ? version : "?") + " on " + (device ? device : "?");
  _vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  StartupTimings::Mark("icon, GL functions and swap interval");
  _renderer = std::make_unique<GlRenderer>();
  GlRenderer::Options ro;
  ro.glslHeader = chosen->es ? GlShaderSources::EsHeader : GlShaderSources::DesktopHeader;
  ro.fontPaths = options.fontPaths;
  ro.shadowMapSize = options.shadowMapSize;
  ro.msaaSamples = options.msaaSamples;
  // A multisampled window is the scene's target as it is; the renderer adds no target of its own.
  ro.windowMultisampled = _windowSamples > 0;
  ro.resolutionScale = options.resolutionScale;
  ro.autoQuality = options.autoQuality;
  ro.deferPrograms = true;
  if (!_renderer->Initialise(ro, error)) {
    error = "the renderer could not start on " + _glVersion + ": " + error;
    Close();
    return false;
  }
  // What ran alongside is done before anything it could see changes (the Screen) and before a
  // player sees a window: bad content is refused without one.
  if (alongside) {
    const bool done = alongside->Join();
    StartupTimings::Mark("waited for the work alongside");
    if (!done) {
      Close();
      return false;
    }
    if (!options.offscreen) SDL_ShowWindow(_window);
  }
  UpdateScreen();
  Log::Info("window: " + std::string(chosen->name) + " context, " + _glVersion);
  return true;
}

void SdlWindow::Close() {
  // The renderer's GL objects go while their context is still current.
  _renderer.reset();
  if (_context) SDL_GL_DeleteContext(_context);
  _context = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  _videoInitialised = false;
  _windowSamples = 0;
  _paused = false;
  _quit = false;
  _hasIcon = false;
  _fingers = {};
}

void SdlWindow::UpdateScreen() {
  SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
  SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
  // Screen density: what SDL reports for the display, else 96 per window point, so a
  // high-density drawable (twice the pixels of its window) reads as twice the density.
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(_window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) {
    const float ratio =
        _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1.0f;
    dpi = 96.0f * ratio;
  }
  Screen::Set(_drawableWidth, _drawableHeight, dpi);
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(_window);
}

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateScreen();
}

bool SdlWindow::TakeResumed() {
  const bool resumed = _resumed;
  _resumed = false;
  return resumed;
}

// [SECTION] events

bool SdlWindow::PumpEvents() {
  SDL_Event event{};
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !_quit;
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  const auto toPixels = [&](int x, int y) {
    // Window points to drawable pixels, then the engine's bottom-left origin.
    const float sx =
        _windowWidth > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth) : 1.0f;
    const float sy =
        _windowHeight > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight) : 1.0f;
    return Input::FromTopLeft(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
  };
  switch (event.type) {
    case SDL_QUIT:
      _quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          _quit = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreen();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          _paused = true;
          Application::SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (_paused) _resumed = true;
          _paused = false;
          UpdateScreen();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Input::QueueFocusLost();
          Application::SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Back in front; the game chooses when to go on (its pause card waits for the player).
          Application::SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, already a touch
      {
        const Vec2 p = toPixels(event.motion.x, event.motion.y);
        Input::QueueMouseMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      const Vec2 p = toPixels(event.button.x, event.button.y);
      Input::QueueMouseMove(p.x, p.y);  // the press happens where the button is, not where the mouse was
      Input::QueueMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const float x = event.tfinger.x * static_cast<float>(_drawableWidth);
      const float y = event.tfinger.y * static_cast<float>(_drawableHeight);
      const Vec2 p = Input::FromTopLeft(x, y);
      if (event.type == SDL_FINGERDOWN) {
        const int id = FingerId(event.tfinger.fingerId, true);
        if (id > 0) Input::QueuePointerDown(id, p.x, p.y);
      } else if (event.type == SDL_FINGERMOTION) {
        const int id = FingerId(event.tfinger.fingerId, false);
        if (id > 0) Input::QueuePointerMove(id, p.x, p.y);
      } else {
        const int id = FingerId(event.tfinger.fingerId, false);
        if (id > 0) Input::QueuePointerUp(id, p.x, p.y);
        ReleaseFinger(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      if (down && event.key.repeat) break;
      const SDL_Keycode sym = event.key.keysym.sym;
      if (down && _window &&
          (sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))))
        ToggleFullscreen();
      const KeyCode code = MapKey(sym);
      if (code != KeyCode::None) Input::QueueKey(code, down);
      break;
    }
    default:
      break;
  }
}

// [SECTION] keys

KeyCode SdlWindow::MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + static_cast<int>(key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + static_cast<int>(key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // Android's back button
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

// [SECTION] fingers

int SdlWindow::FingerId(SDL_FingerID finger, bool allocate) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used && _fingers[i].id == finger) return static_cast<int>(i) + 1;
  if (!allocate) return 0;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (!_fingers[i].used) {
      _fingers[i].used = true;
      _fingers[i].id = finger;
      return static_cast<int>(i) + 1;
    }
  return 0;  // more fingers than the UI follows: ignored until one lifts
}

void SdlWindow::ReleaseFinger(SDL_FingerID finger) {
  for (Finger& f : _fingers)
    if (f.used && f.id == finger) f.used = false;
}

}  // namespace engine
