#include "engine/platform/web/WebCanvas.h"

// [SECTION] the page's functions (WebPage.js) and the calls it makes
// [SECTION] opening and closing
// [SECTION] events
// [SECTION] keys
// [SECTION] fingers

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SafeAreaInsets.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShaderSources.h"

// [SECTION] the page's functions (WebPage.js) and the calls it makes

extern "C" {
int chargelot_web_install(engine::WebCanvas* user, const char* selector, char* keyBuffer, size_t keyBufferSize);
void chargelot_web_uninstall();
void chargelot_web_canvas_size(double* out);
void chargelot_web_set_drawable(int width, int height);
void chargelot_web_safe_area(double* out);
int chargelot_web_coarse_pointer();

EMSCRIPTEN_KEEPALIVE void chargelot_web_pointer(engine::WebCanvas* user, int kind, int touch, int pointerId,
                                                int button, double x, double y) {
  user->OnPointer(kind, touch != 0, pointerId, button, static_cast<float>(x), static_cast<float>(y));
}
EMSCRIPTEN_KEEPALIVE int chargelot_web_key(engine::WebCanvas* user, int down) {
  return user->OnKey(down != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void chargelot_web_focus_lost(engine::WebCanvas* user) {
  user->OnFocusLost();
}
EMSCRIPTEN_KEEPALIVE void chargelot_web_resize(engine::WebCanvas* user) {
  user->OnResize();
}
EMSCRIPTEN_KEEPALIVE void chargelot_web_visibility(engine::WebCanvas* user, int hidden) {
  user->OnVisibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void chargelot_web_pagehide(engine::WebCanvas* user, int persisted) {
  (void)persisted;  // a page shown again from the back-forward cache reloads (WebPage.js)
  user->OnPageHide();
}
EMSCRIPTEN_KEEPALIVE void chargelot_web_context(engine::WebCanvas* user, int lost) {
  user->OnContext(lost != 0);
}
}

namespace engine {
namespace {

// The largest drawable the canvas gets, in pixels: a 1440 x 2560 phone at full density. A
// larger window (a 4K desktop browser) draws at a lower ratio and the browser scales it up.
constexpr double kMaxDrawablePixels = 1440.0 * 2560.0;

// The renderer's GL entry points are WebGL2's own functions (emscripten's GL library): only the
// ones the renderer lists are linked in.
void* WebGlProc(const char* name) {
#define CHARGELOT_GL_MATCH(type, fn) \
  if (std::strcmp(name, #fn) == 0) return reinterpret_cast<void*>(&::fn);
  CHARGELOT_GL_FUNCTIONS(CHARGELOT_GL_MATCH)
#undef CHARGELOT_GL_MATCH
  return nullptr;
}

}  // namespace

WebCanvas::WebCanvas() = default;

WebCanvas::~WebCanvas() {
  Close();
}

// [SECTION] opening and closing

bool WebCanvas::Open(const Options& options, std::string& error) {
  Close();
  _options = options;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // The renderer multisamples in its own target, so the quality can change without a new
  // context; the canvas's buffer itself is plain.
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(options.selector.c_str(), &attributes);
  if (context <= 0) {
    error = "this browser cannot draw the game: it has no WebGL2 (or the page has no canvas " +
            options.selector + ")";
    return false;
  }
  _context = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  const char* missing = nullptr;
  if (!gl::LoadGlApi(&WebGlProc, &missing)) {
    error = std::string("WebGL2 lacks ") + (missing ? missing : "a function");
    Close();
    return false;
  }
  const auto* version = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
  const auto* device = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
  _glVersion = std::string(version ? version : "?") + " on " + (device ? device : "?");

  if (!chargelot_web_install(this, options.selector.c_str(), _keyName.data(), _keyName.size())) {
    error = "the page has no canvas " + options.selector;
    Close();
    return false;
  }
  _installed = true;
  UpdateScreen();
  if (!MakeRenderer(error)) {
    Close();
    return false;
  }
  Log::Info("page: " + _glVersion);
  return true;
}

bool WebCanvas::MakeRenderer(std::string& error) {
  _renderer = std::make_unique<GlRenderer>();
  GlRenderer::Options ro;
  ro.glslHeader = GlShaderSources::EsHeader;
  ro.fontPaths = _options.fontPaths;
  ro.shadowMapSize = _options.shadowMapSize;
  ro.msaaSamples = _options.antialias ? 4 : 0;
  ro.autoQuality = _options.autoQuality;
  // The canvas has no alpha: its RGB buffer never takes a resolve from the RGBA target.
  ro.windowMayTakeResolve = false;
  ro.deferPrograms = true;
  if (!_renderer->Initialise(ro, error)) {
    error = "the renderer could not start on " + _glVersion + ": " + error;
    _renderer.reset();
    return false;
  }
  return true;
}

void WebCanvas::Close() {
  if (_installed) chargelot_web_uninstall();
  _installed = false;
  if (_context > 0) emscripten_webgl_make_context_current(_context);
  // The renderer's GL objects go while their context is still current.
  _renderer.reset();
  if (_context > 0) emscripten_webgl_destroy_context(_context);
  _context = 0;
  _paused = false;
  _resumed = false;
  _contextLost = false;
  _fingers = {};
}

void WebCanvas::BeginFrame() {
  if (_context > 0) emscripten_webgl_make_context_current(_context);
}

void WebCanvas::UpdateScreen() {
  double size[3] = {0.0, 0.0, 1.0};
  chargelot_web_canvas_size(size);
  double ratio = size[2] > 0.0 ? size[2] : 1.0;
  const double cssPixels = size[0] * size[1];
  if (cssPixels * ratio * ratio > kMaxDrawablePixels && cssPixels > 0.0)
    ratio = std::sqrt(kMaxDrawablePixels / cssPixels);
  _drawableWidth = std::max(1, static_cast<int>(std::lround(size[0] * ratio)));
  _drawableHeight = std::max(1, static_cast<int>(std::lround(size[1] * ratio)));
  chargelot_web_set_drawable(_drawableWidth, _drawableHeight);
  // CSS pixels are 1/160 inch on phones and tablets, 1/96 on a desktop screen.
  const float cssDpi = chargelot_web_coarse_pointer() ? 160.0f : 96.0f;
  Screen::Set(_drawableWidth, _drawableHeight, cssDpi * static_cast<float>(ratio));
  // The notch and the home bar, where they reach over the canvas (the UI's SafeArea keeps clear).
  double area[10] = {};
  chargelot_web_safe_area(area);
  SafeAreaInsets::Page page;
  page.insetLeft = static_cast<float>(area[0]);
  page.insetTop = static_cast<float>(area[1]);
  page.insetRight = static_cast<float>(area[2]);
  page.insetBottom = static_cast<float>(area[3]);
  page.canvasLeft = static_cast<float>(area[4]);
  page.canvasTop = static_cast<float>(area[5]);
  page.canvasRight = static_cast<float>(area[6]);
  page.canvasBottom = static_cast<float>(area[7]);
  page.viewportWidth = static_cast<float>(area[8]);
  page.viewportHeight = static_cast<float>(area[9]);
  page.pixelsPerCss = static_cast<float>(ratio);
  SafeAreaInsets::OnCanvas(page).ApplyToScreen();
}

bool WebCanvas::TakeResumed() {
  const bool resumed = _resumed;
  _resumed = false;
  return resumed;
}

// [SECTION] events

void WebCanvas::OnPointer(int kind, bool touch, int pointerId, int button, float x, float y) {
  // A browser lets sound start only inside a gesture's own event: a mouse press, or a finger
  // lifting (a touch counts as a gesture only once it ends).
  if (kind == 1 || kind == 3) Audio::Unlock();
  const Vec2 p = Input::FromTopLeft(x, y);
  if (!touch) {
    Input::QueueMouseMove(p.x, p.y);
    if ((kind == 1 || kind == 3) && button >= 0 && button <= 2) Input::QueueMouseButton(button, kind == 1);
    return;
  }
  switch (kind) {
    case 1: {
      const int id = FingerId(pointerId, true);
      if (id > 0) Input::QueuePointerDown(id, p.x, p.y);
      break;
    }
    case 2: {
      const int id = FingerId(pointerId, false);
      if (id > 0) Input::QueuePointerMove(id, p.x, p.y);
      break;
    }
    case 3: {
      const int id = FingerId(pointerId, false);
      if (id > 0) Input::QueuePointerUp(id, p.x, p.y);
      ReleaseFinger(pointerId);
      break;
    }
    case 4: {
      const int id = FingerId(pointerId, false);
      if (id > 0) Input::QueuePointerCancel(id);
      ReleaseFinger(pointerId);
      break;
    }
    default:
      break;
  }
}

bool WebCanvas::OnKey(bool down) {
  if (down) Audio::Unlock();
  _keyName.back() = '\0';
  const KeyCode code = MapKey(_keyName.data());
  if (code == KeyCode::None) return false;
  Input::QueueKey(code, down);
  return true;
}

void WebCanvas::OnFocusLost() {
  Input::QueueFocusLost();
  _fingers = {};
}

void WebCanvas::OnResize() {
  UpdateScreen();
}

void WebCanvas::OnVisibility(bool hidden) {
  if (hidden) {
    // Fingers and keys held when the page went away are not held when it comes back; nothing
    // sounds meanwhile.
    OnFocusLost();
    _paused = true;
    Audio::SetPaused(true);
    // The game saves what it keeps for a pause now: a phone may end a hidden tab without a
    // pagehide.
    Application::SetPaused(true);
    return;
  }
  if (_paused) _resumed = true;
  _paused = false;
  Audio::SetPaused(false);
  Application::SetPaused(false);
  UpdateScreen();  // the phone may have turned meanwhile
}

void WebCanvas::OnPageHide() {
  // The hook may destroy this canvas (the backend ends the game): it runs from a copy, and
  // nothing of this object is touched after it.
  const std::function<void()> hook = onPageHide;
  if (hook) hook();
}

void WebCanvas::OnContext(bool lost) {
  if (lost) {
    // Let go of the renderer now: on a lost context its GL calls do nothing, while on the
    // restored one they would name objects of the old one.
    _contextLost = true;
    BeginFrame();
    _renderer.reset();
    return;
  }
  // Everything on the GPU is gone: a fresh renderer uploads it again.
  BeginFrame();
  std::string error;
  if (!MakeRenderer(error)) {
    Log::Error("page: the graphics came back but could not restart: " + error);
    return;
  }
  _contextLost = false;
  _resumed = true;
}

// [SECTION] keys

KeyCode WebCanvas::MapKey(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    if (c == ' ') return KeyCode::Space;
    return KeyCode::None;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
  }
  struct Named {
    const char* name;
    KeyCode code;
  };
  static constexpr Named kNamed[] = {
      {"Escape", KeyCode::Escape},         {"Enter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete},         {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},   {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl},
      {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt},
      {"AltRight", KeyCode::RightAlt},
  };
  for (const Named& n : kNamed)
    if (name == n.name) return n.code;
  return KeyCode::None;
}

// [SECTION] fingers

int WebCanvas::FingerId(int pointerId, bool allocate) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used && _fingers[i].id == pointerId) return static_cast<int>(i) + 1;
  if (!allocate) return 0;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (!_fingers[i].used) {
      _fingers[i].used = true;
      _fingers[i].id = pointerId;
      return static_cast<int>(i) + 1;
    }
  return 0;  // more fingers than the UI follows: ignored until one lifts
}

void WebCanvas::ReleaseFinger(int pointerId) {
  for (Finger& f : _fingers)
    if (f.used && f.id == pointerId) f.used = false;
}

}  // namespace engine
