/*
 * Checks how a panel's alpha, input flags and shown state change when it is shown or hidden, with
 * and without a fade. Each test builds a hidden panel over a real canvas, drives time with fixed
 * 1/60 s frames and taps the button through the pointer path, so a click counts only if the event
 * system lets it through. Fade progress is compared with values computed from a 0.2 s duration.
 */
#include <gtest/gtest.h>

#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;

namespace {

// A full-screen panel with one button in the middle of a 540 x 960 overlay canvas, hidden.
class UIPanelTest : public ScreensTest {
 protected:
  template <class P>
  P& MakePanel() {
    engine::GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& go = scene.CreateGameObject("Panel", &canvas.transform());
    engine::RectTransform& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rt.SetSizeDelta(Vec2(0.0f));
    P& panel = go.AddComponent<P>();
    engine::GameObject& buttonObject = scene.CreateGameObject("Button", &go.transform());
    buttonObject.AddComponent<engine::RectTransform>().SetSizeDelta(Vec2(200.0f, 100.0f));
    buttonObject.AddComponent<engine::Image>();
    buttonObject.AddComponent<engine::Button>().onClick.Subscribe([this] { ++clicks; });
    panel.HidePanel(false);
    // One frame passes before the panel is handed over, so the tests' own frame counts start after
    // it.
    Frame();
    return panel;
  }
  void Frame() { scene.RunFrame(kFrame); }
  /// A press and release on the button, through the pointer.
  void TapButton() {
    engine::UIEventSystem& ui = scene.System<engine::UIEventSystem>();
    // The point is the centre of the 540 x 960 screen, where the 200 x 100 button lies.
    ui.ProcessPointer(0, Vec2(270.0f, 480.0f), engine::UIEventSystem::PointerPhase::Down);
    ui.ProcessPointer(0, Vec2(270.0f, 480.0f), engine::UIEventSystem::PointerPhase::Up);
  }

  // Shared by the buttons of all panels made in one test and not reset between them.
  int clicks = 0;
};

}  // namespace

TEST_F(UIPanelTest, FadeInIsLinearInGameTimeAndTheButtonAnswersOnlyAtItsEnd) {
  engine::Time::SetTimeScale(0.5f);  // 0.2 s of game time is 24 frames
  UI::Panels::GameplayPanel& panel = MakePanel<UI::Panels::GameplayPanel>();
  // Alpha gained per frame: (1/60 * 0.5) / 0.2 = 1/24, about 0.0417.
  const float step = (kFrame * 0.5f) / 0.2f;
  bool shownSeenByListener = false;
  panel.OnPanelShown.Subscribe([&] { shownSeenByListener = panel.IsShown(); });

  panel.ShowPanel();
  EXPECT_TRUE(shownSeenByListener);
  EXPECT_EQ(panel.canvasGroup().alpha, 0.0f);  // the first value written is the start itself
  int frames = 0;
  // The cap of 100 ends the loop if the fade never completes.
  while (panel.canvasGroup().alpha < 1.0f && frames < 100) {
    TapButton();
    EXPECT_EQ(clicks, 0) << "a press during the fade must not reach the button (frame " << frames << ")";
    EXPECT_FALSE(panel.canvasGroup().interactable);
    Frame();
    ++frames;
    // The final frame is left out because alpha stops at 1, while 25 * step would give about
    // 1.042.
    if (panel.canvasGroup().alpha < 1.0f) {
      EXPECT_NEAR(panel.canvasGroup().alpha, frames * step, 1e-4f);
    }
  }
  // 0.2 s of game time, give or take the last frame of float accumulation.
  EXPECT_GE(frames, 24);
  EXPECT_LE(frames, 25);
  EXPECT_TRUE(panel.canvasGroup().interactable);
  EXPECT_TRUE(panel.canvasGroup().blocksRaycasts);
  TapButton();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIPanelTest, HidingDuringAFadeInTurnsInputOffForGood) {
  struct Case {
    const char* name;
    bool faded;
  };
  const Case cases[] = {{"hidden at once", false}, {"faded out", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UI::Panels::GameplayPanel& panel = MakePanel<UI::Panels::GameplayPanel>();
    panel.ShowPanel();
    // Six frames are 0.1 s, half of the 0.2 s fade.
    for (int i = 0; i < 6; ++i) Frame();  // half-way in
    const float from = panel.canvasGroup().alpha;
    // Stops the test here on failure, since the expected values below are scaled from this alpha.
    ASSERT_NEAR(from, 0.5f, 1e-4f);

    panel.HidePanel(c.faded);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panel.canvasGroup().interactable);
    EXPECT_FALSE(panel.canvasGroup().blocksRaycasts);
    // A faded hide leaves alpha untouched until the next frame; an immediate one writes 0 within
    // the call.
    EXPECT_EQ(panel.canvasGroup().alpha, c.faded ? from : 0.0f);
    // From 0.5 the fade-out reads 0.25 at frame 6 and 0 at frame 12. The remaining frames would
    // expose an interrupted fade-in that kept running and switched input back on.
    for (int i = 1; i <= 30; ++i) {
      Frame();
      // A fade-out covers only the remaining distance, still over the whole 0.2 s.
      const float expected = c.faded ? std::max(0.0f, from - from * (i * kFrame / 0.2f)) : 0.0f;
      EXPECT_NEAR(panel.canvasGroup().alpha, expected, 1e-4f) << "frame " << i;
      TapButton();
    }
    EXPECT_EQ(panel.canvasGroup().alpha, 0.0f);
    EXPECT_FALSE(panel.canvasGroup().interactable);
    EXPECT_FALSE(panel.canvasGroup().blocksRaycasts);
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(UIPanelTest, APanelThatDoesNotFadeShowsAndHidesWithinTheCall) {
  UI::Panels::LoadingPanel& panel = MakePanel<UI::Panels::LoadingPanel>();
  panel.ShowPanel();
  // No frame runs between the calls and the checks, so the values must be written by the calls
  // themselves.
  EXPECT_EQ(panel.canvasGroup().alpha, 1.0f);
  EXPECT_TRUE(panel.canvasGroup().interactable);
  TapButton();
  EXPECT_EQ(clicks, 1);
  panel.HidePanel(true);  // asking for a fade changes nothing for it
  EXPECT_EQ(panel.canvasGroup().alpha, 0.0f);
  EXPECT_FALSE(panel.canvasGroup().blocksRaycasts);
}
