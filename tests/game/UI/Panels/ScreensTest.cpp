/*
 * Plays the flow between the loading, intro, menu, settings, no-connection and result screens with
 * taps and keys, and checks which panels are shown, which state the manager is in and whether a
 * panel still takes touches. Each test builds a ScreensRig and advances it by frames, so fades and
 * delays end at known moments. The menu answers presses only after kMenuReady frames, which is why
 * tests that press something run those first. The browser launcher, the configuration, the network
 * override and the time scale are set globally rather than on the rig.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

#include <string>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/services/Config.h"
#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;

namespace {

using Lines = std::vector<std::string>;

// With no fading pairs the menu appears 1.5 s after frame 1 and answers 0.2 s later.
const int kMenuReady = 1 + Frames(1.5f) + Frames(0.2f) + 1;

// Builds a log line stamped with the current frame, such as "f42 level built" in frame 42. Call it
// before running further frames, or the stamp no longer matches the event.
std::string At(const ScreensRig&, const std::string& what) {
  return "f" + std::to_string(engine::Time::FrameCount()) + " " + what;
}

class ScreensFlowTest : public ScreensTest {
 protected:
  // A policy address is configured, so the privacy button hands it to the browser.
  ScreensFlowTest() : _config(engine::Config::Current()) {
    engine::Config::Current().privacyPolicyUrl = "https://example.org/privacy";
  }
  // The launchers set by the tests capture their local variables by reference, so the launcher
  // must not outlive the test. The configuration is shared by the whole process and is put back as
  // well.
  ~ScreensFlowTest() override {
    engine::Browser::SetLauncher({});
    engine::Config::Current() = _config;
  }

 private:
  // Copied in the initializer list, before the constructor body changes the address.
  engine::Config _config;
};

}  // namespace

TEST_F(ScreensFlowTest, SettingsPressedTwiceQuicklyEndsHiddenAndLetsTheMenuThrough) {
  ScreensRig rig(scene, {});
  rig.Run(kMenuReady);
  int browserOpened = 0;
  engine::Browser::SetLauncher([&](const std::string&, const std::vector<std::string>&) {
    ++browserOpened;
    return true;
  });

  rig.Tap(kSettings);
  EXPECT_TRUE(rig.settings->IsShown());
  rig.Run(2);
  rig.Tap(kSettings);  // the first fade-in is still running: IsShown already says shown
  EXPECT_FALSE(rig.settings->IsShown());
  // Longer than a whole fade, so a first fade-in that was not cancelled would have time to bring
  // the panel back.
  rig.RunSeconds(0.4f);
  engine::CanvasGroup& group = rig.settings->canvasGroup();
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);

  // Nothing invisible is left over the menu: the privacy button is dead, the start button lives.
  rig.Tap(kPrivacy);
  EXPECT_EQ(browserOpened, 0);
  rig.Tap(kTapToStart);
  EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Gameplay);
}

TEST_F(ScreensFlowTest, SettingsOpensThePrivacyPageAndItsBackButtonFadesItOutOverTheMenu) {
  ScreensRig rig(scene, {});
  rig.Run(kMenuReady);
  std::vector<std::string> opened;
  engine::Browser::SetLauncher([&](const std::string&, const std::vector<std::string>& arguments) {
    opened.insert(opened.end(), arguments.begin(), arguments.end());
    return true;
  });

  rig.Tap(kSettings);
  rig.Tap(kPrivacy);  // still fading in: no answer yet
  rig.RunSeconds(0.2f);
  rig.Tap(kPrivacy);
  // Exactly one entry: the tap during the fade-in opened nothing and the later one opened the
  // address once.
  EXPECT_EQ(opened, Lines{engine::Config::Current().privacyPolicyUrl});
  EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Menu);

  rig.Tap(kBack);
  // The panel counts as hidden and stops answering at once, while its alpha is still on the way
  // down.
  EXPECT_FALSE(rig.settings->IsShown());
  EXPECT_FALSE(rig.settings->canvasGroup().interactable);
  // Six frames is half of the fade, hence an alpha near 0.5.
  rig.Run(6);
  EXPECT_NEAR(rig.settings->canvasGroup().alpha, 0.5f, 1e-3f);
  rig.RunSeconds(0.2f);
  EXPECT_EQ(rig.settings->canvasGroup().alpha, 0.0f);
  EXPECT_EQ(rig.ShownPanels(), Lines{"MenuPanel"});
  EXPECT_EQ(rig.menu->canvasGroup().alpha, 1.0f);
}

TEST_F(ScreensFlowTest, EscapeClosesTheSettingsLikeItsBackButtonAndDoesNothingElsewhere) {
  ScreensRig rig(scene, {});
  rig.Run(kMenuReady);
  engine::Input::QueueKey(engine::KeyCode::Escape, true);  // on the menu: nothing to go back from
  rig.Run(1);
  engine::Input::QueueKey(engine::KeyCode::Escape, false);
  rig.Run(1);
  EXPECT_EQ(rig.ShownPanels(), Lines{"MenuPanel"});
  rig.Tap(kSettings);
  rig.RunSeconds(0.2f);
  ASSERT_TRUE(rig.settings->IsShown());
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  rig.Run(1);
  // The release is only queued here and takes effect in the next frame, so the check below sees
  // the effect of the press alone.
  engine::Input::QueueKey(engine::KeyCode::Escape, false);
  EXPECT_FALSE(rig.settings->IsShown());
  rig.RunSeconds(0.3f);
  EXPECT_EQ(rig.settings->canvasGroup().alpha, 0.0f);
  EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Menu);
}

TEST_F(ScreensFlowTest, OfflineStartShowsNoConnectionAndRetryOnceOnlineReturnsToTheMenu) {
  ScreensRig rig(scene, {});
  rig.Run(kMenuReady);
  // Set only once the menu is up, so the start tap is what meets the missing connection.
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Unreachable);
  rig.Tap(kTapToStart);
  rig.RunSeconds(0.25f);
  EXPECT_EQ(rig.ShownPanels(), Lines{"NoConnectionPanel"});

  rig.Tap(kPass);  // retry, still offline
  rig.Run(1);
  EXPECT_EQ(rig.ShownPanels(), Lines{"NoConnectionPanel"});

  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  rig.Tap(kPass);
  EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Menu);
  EXPECT_EQ(rig.ShownPanels(), Lines{"MenuPanel"});
  EXPECT_FALSE(rig.gameplay->IsActive());
}

TEST_F(ScreensFlowTest, ResultScreensReturnToTheMenuAndTheWinCelebratesFromTheStartEveryTime) {
  struct Case {
    const char* name;
    bool success;
    const char* panel;
  };
  const Case cases[] = {{"won", true, "FinishSuccessPanel"}, {"lost", false, "FinishFailPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene caseScene;
    ScreensRig rig(caseScene, {});
    rig.Run(kMenuReady);
    // The second round reuses the same rig, which shows that the confetti and the emoji start over
    // and do not carry on from the first win.
    for (int round = 0; round < 2; ++round) {
      rig.Tap(kTapToStart);
      ASSERT_EQ(rig.manager->CurrentGameState(), GameState::Gameplay);
      rig.RunSeconds(1.0f);  // long enough for a celebration to be well under way
      rig.gameplay->FinishGameplay(c.success, 0.0f);
      rig.Run(2);
      EXPECT_EQ(rig.ShownPanels(), Lines{c.panel});
      EXPECT_EQ(rig.confettiLeft->isPlaying(), c.success);
      EXPECT_EQ(rig.confettiRight->isPlaying(), c.success);
      const engine::AnimatorStateInfo state = rig.emoji->GetCurrentStateInfo(0);
      EXPECT_EQ(state.IsName("Emoji"), c.success);
      // Two frames after the finish the animation must be barely under way; one left running since
      // the last round would be far past 0.02.
      if (c.success) {
        EXPECT_LT(state.normalizedTime, 0.02f) << "round " << round;
      }

      rig.RunSeconds(0.2f);
      // Leaves only what the next tap logs, so the last line shows that the level was built in the
      // very frame the tap ended on.
      rig.log.lines.clear();
      rig.Tap(kPass);
      EXPECT_EQ(rig.manager->CurrentGameState(), GameState::Menu);
      EXPECT_EQ(rig.log.lines.back(), At(rig, "level built"));
      rig.RunSeconds(0.3f);
      EXPECT_EQ(rig.ShownPanels(), Lines{"MenuPanel"});
    }
  }
}

TEST_F(ScreensFlowTest, IntroAndLoadingHandOverAfterTheirDelayInGameTime) {
  struct Case {
    const char* name;
    bool showIntro;
    float gameSeconds;
    GameState before;
    GameState after;
  };
  const Case cases[] = {
      {"loading asks for the menu", false, 1.5f, GameState::Loading, GameState::Menu},
      {"intro asks for loading", true, 1.0f, GameState::Menu, GameState::Loading},
  };
  // The loading case counts from the rig's first frame. The intro is shown by hand over the menu,
  // so the state stays Menu until the intro asks for loading.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene caseScene;
    ScreensRig rig(caseScene, {});
    rig.Run(1);
    if (c.showIntro) {
      rig.Run(kMenuReady);
      rig.intro->ShowPanel();
      EXPECT_EQ(rig.intro->canvasGroup().alpha, 1.0f);  // shown at once
    }
    engine::Time::SetTimeScale(0.5f);
    // At half speed game time needs twice the frames: 1.5 s of game time takes 3 s of frames. A
    // delay counted in real time would end halfway and fail the check one frame before the
    // handover.
    const int realFrames = Frames(c.gameSeconds * 2.0f);
    rig.Run(realFrames - 1);
    EXPECT_EQ(rig.manager->CurrentGameState(), c.before);
    rig.Run(1);
    EXPECT_EQ(rig.manager->CurrentGameState(), c.after);
  }
}
