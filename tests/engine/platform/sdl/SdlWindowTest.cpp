// The window backend's side of input and of the frame loop, on SDL's offscreen driver: events are
// fed as SDL delivers them and read back through engine::Input and Time.
#include "engine/platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace engine {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override {
    Input::Reset();
    Screen::Set(540, 960, 160.0f);
  }
};

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(SdlWindowTest, FingersAreTouchesFromOneTheMouseIsTouchZeroAndTouchMiceAreDropped) {
  SdlWindow window;
  WindowOptions options;
  options.offscreen = true;
  options.width = 400;
  options.height = 800;
  std::string error;
  ASSERT_TRUE(window.Open(options, error)) << "needs SDL's offscreen video driver: " << error;
  EXPECT_EQ(Screen::Width(), 400);
  EXPECT_EQ(Screen::Height(), 800);

  // A finger at a quarter across, three quarters down; SDL's mouse twin of it is dropped.
  window.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 600));
  Input::Sample();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 200.0f);  // bottom-left origin
  EXPECT_FALSE(Input::GetMouseButton(0));

  // A second finger gets the next id; when the first lifts, a new finger takes its id again.
  window.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  window.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 100, 600));
  Input::Sample();
  Input::Sample();
  window.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
  Input::Sample();
  std::vector<int> ids;
  for (int i = 0; i < Input::touchCount(); ++i) ids.push_back(Input::GetTouch(i).fingerId);
  EXPECT_EQ(ids, (std::vector<int>{2, 1}));
  window.HandleEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  window.HandleEvent(Finger(SDL_FINGERUP, 7, 0.1f, 0.1f));
  Input::Sample();
  Input::Sample();
  ASSERT_EQ(Input::touchCount(), 0);

  // The real mouse is touch 0, pressed where the button went down.
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 700));
  Input::Sample();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MouseTouchId);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 40.0f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 100.0f);

  // Escape reaches the game as the back key.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  window.HandleEvent(key);
  Input::Sample();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// Records the real frame time of every frame.
class FrameTimes : public Component {
 public:
  std::vector<float> deltas;
  std::vector<Uint64> ticks;  // wall-clock milliseconds at each Update

 protected:
  void Update() override {
    deltas.push_back(Time::UnscaledDeltaTime());
    ticks.push_back(SDL_GetTicks64());
  }
};

TEST_F(SdlWindowTest, AMinimisedWindowRunsNoFramesAndResumesWithANormalFrame) {
  Scene scene;
  FrameTimes& times = scene.CreateGameObject("times").AddComponent<FrameTimes>();
  WindowOptions options;
  options.offscreen = true;
  options.frames = 12;
  std::thread restorer;
  const auto push = [](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  const int run = RunWindowed(scene, options, [&](int frame) {
    if (frame == 5) {
      // Minimised while frame 5 runs (SDL delivers it at the next pump); restored 300 ms later
      // from another thread, as SDL would.
      push(SDL_WINDOWEVENT_MINIMIZED);
      restorer = std::thread([push] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        push(SDL_WINDOWEVENT_RESTORED);
      });
    }
    return true;
  });
  if (restorer.joinable()) restorer.join();
  ASSERT_EQ(run, 12) << "needs SDL's offscreen video driver";
  ASSERT_EQ(times.deltas.size(), 12u);
  // The wait fell between frames 5 and 6: no frame ran while the window was minimised.
  EXPECT_GE(times.ticks[6] - times.ticks[5], 250u);
  // Frame 6 is the first after the pause: it gets the nominal frame time, not the 300 ms the
  // window spent minimised; every other frame gets its measured time.
  const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
  EXPECT_FLOAT_EQ(times.deltas[6], 1.0f / static_cast<float>(fps));
  for (float dt : times.deltas) EXPECT_LT(dt, 0.25f);
}

TEST_F(SdlWindowTest, WorkAlongsideTheOpeningSeesNoScreenAndItsFailureClosesTheWindowUnseen) {
  // The game loads its scene alongside: what that work sees must be what it saw before the window
  // existed, and content it refuses leaves no window and no frame behind.
  struct Case {
    const char* what;
    bool workSucceeds;
    int expected;  // RunWindowed's result
  };
  const Case cases[] = {{"work succeeds", true, 2}, {"work fails", false, -2}};
  for (const Case& c : cases) {
    Screen::Set(123, 456, 100.0f);
    Scene scene;
    WindowOptions options;
    options.offscreen = true;
    options.frames = 2;
    int screenWidthSeen = 0;
    int framesRun = 0;
    const int run = RunWindowed(
        scene, options,
        [&](int) {
          ++framesRun;
          return true;
        },
        [&] {
          // Slower than the window, so the opening has to wait for it.
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          screenWidthSeen = Screen::Width();
          scene.CreateGameObject("loaded");
          return c.workSucceeds;
        });
    EXPECT_EQ(run, c.expected) << c.what << " (needs SDL's offscreen video driver)";
    EXPECT_EQ(screenWidthSeen, 123) << c.what;
    EXPECT_EQ(framesRun, c.workSucceeds ? 2 : 0) << c.what;
    EXPECT_NE(scene.Find("loaded"), nullptr) << c.what;
  }
  // An exception thrown by the work reaches the caller, as it would without a window.
  Scene scene;
  WindowOptions options;
  options.offscreen = true;
  options.frames = 1;
  EXPECT_THROW(RunWindowed(scene, options, {}, []() -> bool { throw std::runtime_error("bad file"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace engine
