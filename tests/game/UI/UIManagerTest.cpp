#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;

namespace {

using Lines = std::vector<std::string>;

std::string At(int frame, const std::string& what) {
  return "f" + std::to_string(frame) + " " + what;
}

// The loading screen is shown in frame 1 and asks for the menu 1.5 s later.
const int kHandOver = 1 + Frames(1.5f);
const int kCover = Frames(0.5f);  // the vertical curtain's cover phase at its default duration

class UIManagerTest : public ScreensTest {};

}  // namespace

TEST_F(UIManagerTest, AtCreationEveryStatePanelTheCounterAndThePauseCardAreHiddenOnce) {
  ScreensRig::Options options;
  options.panelsAuthoredShown = true;
  ScreensRig rig(scene, options);
  EXPECT_EQ(
      rig.log.lines,
      (Lines{At(0, "hide IntroPanel"), At(0, "hide LoadingPanel"), At(0, "hide MenuPanel"),
             At(0, "hide GameplayPanel"), At(0, "hide FinishSuccessPanel"), At(0, "hide FinishFailPanel"),
             At(0, "hide NoConnectionPanel"), At(0, "hide CurrencyPanel"), At(0, "hide PausePanel")}));
  UIPanel* panels[] = {rig.intro, rig.loading,      rig.menu,     rig.gameplayPanel, rig.success,
                       rig.fail,  rig.noConnection, rig.currency, rig.pause};
  for (UIPanel* p : panels) {
    UIPanel& panel = *p;
    EXPECT_EQ(panel.canvasGroup().alpha, 0.0f) << panel.name();
    EXPECT_FALSE(panel.canvasGroup().interactable) << panel.name();
    EXPECT_FALSE(panel.canvasGroup().blocksRaycasts) << panel.name();
  }
}

TEST_F(UIManagerTest, ListedChangesSwapBehindTheCurtainAndUnlistedOnesAtOnce) {
  struct Case {
    const char* name;
    std::vector<UI::PanelTransition> fadePairs;
    Lines menu;  // what happens from the loading screen's hand-over on
    int menuShownAt;
  };
  const int closed = kHandOver + kCover;
  const Case cases[] = {
      {"not listed",
       {},
       {At(kHandOver, "changed Loading->Menu"), At(kHandOver, "show CurrencyPanel"),
        At(kHandOver, "hide LoadingPanel"), At(kHandOver, "show MenuPanel"), At(kHandOver, "level built")},
       kHandOver},
      {"listed",
       {{GameState::Loading, GameState::Menu}},
       {At(kHandOver, "faded ->Menu"), At(closed, "changed Loading->Menu"), At(closed, "show CurrencyPanel"),
        At(closed, "level built"), At(closed, "hide LoadingPanel"), At(closed, "show MenuPanel")},
       closed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene caseScene;
    ScreensRig::Options options;
    options.fadePairs = c.fadePairs;
    ScreensRig rig(caseScene, options);
    float curtainAlphaAtChange = -1.0f;
    float loadingAlphaAtChange = -1.0f;
    rig.manager->OnGameStateChanged.Subscribe([&](GameState, GameState n) {
      if (n != GameState::Menu) return;
      curtainAlphaAtChange = rig.curtain->fullImage->color.a;
      loadingAlphaAtChange = rig.loading->canvasGroup().alpha;
    });
    rig.log.lines.clear();

    rig.Run(1);
    EXPECT_EQ(rig.log.lines, (Lines{At(1, "changed None->Loading"), At(1, "hide CurrencyPanel"),
                                    At(1, "show LoadingPanel")}));
    EXPECT_EQ(rig.loading->canvasGroup().alpha, 1.0f);  // shown at once
    rig.log.lines.clear();

    rig.Run(c.menuShownAt - 1 + Frames(1.0f));
    EXPECT_EQ(rig.log.lines, c.menu);
    EXPECT_EQ(rig.ShownPanels(), Lines{"MenuPanel"});
    EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Menu);
    // Behind the curtain the loading screen stays until the screen is covered; without one it
    // is gone by the time later listeners hear of the change.
    EXPECT_EQ(curtainAlphaAtChange, c.fadePairs.empty() ? 0.0f : 1.0f);
    EXPECT_EQ(loadingAlphaAtChange, c.fadePairs.empty() ? 0.0f : 1.0f);
    EXPECT_EQ(rig.menu->canvasGroup().alpha, 1.0f);
    EXPECT_FALSE(rig.curtain->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  }
}

TEST_F(UIManagerTest, ASecondFadingChangeDuringACurtainOpensItsOwnStateWhileAnnouncingTheCurrentOne) {
  ScreensRig::Options options;
  options.fadePairs = {{GameState::Loading, GameState::Menu}, {GameState::Menu, GameState::Gameplay}};
  ScreensRig rig(scene, options);
  rig.Run(kHandOver);
  rig.log.lines.clear();
  const int second = kHandOver + Frames(0.25f);
  rig.Run(second - kHandOver);
  rig.manager->StartGameplay();  // as a level's own code would, while the first curtain covers

  rig.Run(Frames(0.5f) + 2);
  const int firstClosed = kHandOver + kCover;
  const int secondClosed = second + kCover;
  EXPECT_EQ(rig.log.lines,
            (Lines{At(second, "faded ->Gameplay"),
                   // The first run announces the state current when it closes, then opens its own.
                   At(firstClosed, "changed Loading->Gameplay"), At(firstClosed, "show CurrencyPanel"),
                   At(firstClosed, "hide LoadingPanel"), At(firstClosed, "show GameplayPanel"),
                   At(firstClosed, "level built"), At(firstClosed, "hide GameplayPanel"),
                   At(firstClosed, "show MenuPanel"), At(secondClosed, "changed Menu->Gameplay"),
                   At(secondClosed, "hide MenuPanel"), At(secondClosed, "show GameplayPanel")}));
  EXPECT_EQ(rig.ShownPanels(), Lines{"GameplayPanel"});

  // The first run ends 0.5 s after it closed; the screen stays blocked until the second ends too.
  engine::CanvasGroup& curtain = *rig.curtain->GetComponent<engine::CanvasGroup>();
  rig.Run(firstClosed + kCover - engine::Time::FrameCount());
  EXPECT_TRUE(curtain.blocksRaycasts);
  rig.Run(secondClosed + kCover - engine::Time::FrameCount() - 1);
  EXPECT_TRUE(curtain.blocksRaycasts);
  rig.Run(1);
  EXPECT_FALSE(curtain.blocksRaycasts);
  EXPECT_EQ(curtain.alpha, 0.0f);
}
