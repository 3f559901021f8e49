// The screens that give a player something to play for, pressed through the pointer: the pause
// button, Escape and the pause card; Restart on the failure screen; the stars of the success
// card; the menu's totals and the level map with its replays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelStars.h"
#include "engine/input/Input.h"
#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;

namespace {

// With no fading pairs the menu appears 1.5 s after frame 1 and answers 0.2 s later.
const int kMenuReady = 1 + Frames(1.5f) + Frames(0.2f) + 1;

class StakesScreensTest : public ScreensTest {
 protected:
  /// The rig at the menu, ready for presses.
  ScreensRig& Menu() {
    rig = std::make_unique<ScreensRig>(scene, ScreensRig::Options{});
    rig->Run(kMenuReady);
    return *rig;
  }
  /// From the menu into gameplay, the gameplay screen faded in.
  void Play() {
    rig->Tap(kTapToStart);
    ASSERT_EQ(rig->manager->CurrentGameState(), GameState::Gameplay);
    rig->RunSeconds(0.25f);
  }
  void Key(engine::KeyCode key) {
    engine::Input::QueueKey(key, true);
    rig->Run(1);
    engine::Input::QueueKey(key, false);
    rig->Run(1);
  }
  bool CardShown() const {
    const engine::CanvasGroup& group = rig->pause->canvasGroup();
    return rig->pause->IsShown() && group.alpha == 1.0f && group.interactable && group.blocksRaycasts;
  }
  int LitStars() const {
    int lit = 0;
    for (const UI::StarIcon* star : rig->successStars) lit += star->lit ? 1 : 0;
    return lit;
  }

  std::unique_ptr<ScreensRig> rig;
};

}  // namespace

TEST_F(StakesScreensTest, ThePauseButtonAndEscapeShowTheCardAtOnceAndResumeHidesIt) {
  Menu();
  Key(engine::KeyCode::Escape);  // in the menu Escape pauses nothing
  EXPECT_FALSE(rig->manager->IsPaused());
  Play();
  rig->Tap(kPause);
  EXPECT_TRUE(rig->manager->IsPaused());
  EXPECT_TRUE(CardShown());  // no fade: game time stands still
  rig->Tap(kResume);
  EXPECT_FALSE(rig->manager->IsPaused());
  EXPECT_FALSE(rig->pause->IsShown());
  EXPECT_EQ(rig->pause->canvasGroup().alpha, 0.0f);

  Key(engine::KeyCode::Escape);
  EXPECT_TRUE(rig->manager->IsPaused());
  EXPECT_TRUE(CardShown());
  Key(engine::KeyCode::Escape);
  EXPECT_FALSE(rig->manager->IsPaused());
  EXPECT_EQ(rig->ShownPanels(), std::vector<std::string>{"GameplayPanel"});
}

// Once the level is decided the card offers Resume only, which hands the result over.
TEST_F(StakesScreensTest, ADecidedLevelOffersOnlyResumeOnThePauseCard) {
  Menu();
  Play();
  rig->gameplay->FinishGameplay(true, 2.0f);
  rig->Tap(kPause);
  ASSERT_TRUE(CardShown());
  EXPECT_FALSE(rig->pause->restartButton->IsInteractable());
  EXPECT_FALSE(rig->pause->menuButton->IsInteractable());
  rig->Tap(kPauseRestart);
  rig->Tap(kPauseMenu);
  rig->RunSeconds(3.0f);
  EXPECT_TRUE(rig->manager->IsPaused());
  EXPECT_EQ(rig->manager->CurrentGameState(), GameState::Gameplay);
  rig->Tap(kResume);
  EXPECT_EQ(rig->manager->CurrentGameState(), GameState::FinishSuccess);
  EXPECT_FALSE(rig->pause->IsShown());
}

// Restart from the card and from the failure screen: the level is built afresh and gameplay
// starts again by itself; Menu from the card goes to the menu. The saved level stays.
TEST_F(StakesScreensTest, RestartAndMenuFromTheCardAndRestartFromTheFailureScreen) {
  struct Case {
    const char* name;
    bool fromFailure;
    Vec2 press;
    GameState after;
  };
  const Case cases[] = {{"card restart", false, kPauseRestart, GameState::Gameplay},
                        {"card menu", false, kPauseMenu, GameState::Menu},
                        {"failure restart", true, kFailRestart, GameState::Gameplay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene caseScene;
    ScreensRig caseRig(caseScene, {});
    caseRig.Run(kMenuReady);
    caseRig.Tap(kTapToStart);
    caseRig.RunSeconds(0.25f);
    if (c.fromFailure) {
      caseRig.gameplay->FinishGameplay(false, 0.0f);
      caseRig.RunSeconds(0.3f);
      ASSERT_EQ(caseRig.manager->CurrentGameState(), GameState::FinishFail);
    } else {
      caseRig.Tap(kPause);
      ASSERT_TRUE(caseRig.manager->IsPaused());
    }
    caseRig.log.lines.clear();
    caseRig.Tap(c.press);
    caseRig.Run(2);
    EXPECT_EQ(caseRig.manager->CurrentGameState(), c.after);
    EXPECT_FALSE(caseRig.manager->IsPaused());
    EXPECT_FALSE(caseRig.pause->IsShown());
    int builds = 0;
    for (const std::string& line : caseRig.log.lines) builds += line.find("level built") != std::string::npos;
    EXPECT_GE(builds, 1);
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
    caseRig.RunSeconds(0.3f);
    EXPECT_EQ(caseRig.ShownPanels(),
              std::vector<std::string>{c.after == GameState::Gameplay ? "GameplayPanel" : "MenuPanel"});
  }
}

// The success card lights the stars earned one after another and shows the cars charged.
TEST_F(StakesScreensTest, TheSuccessCardLightsTheStarsEarnedOneByOne) {
  Menu();
  Play();
  rig->gameplay->FinishGameplay(true, 0.0f);  // the rig's level has no cars: nothing missed
  rig->Run(1);
  ASSERT_EQ(rig->manager->CurrentGameState(), GameState::FinishSuccess);
  EXPECT_EQ(rig->successCars->text, "0/0 CARS CHARGED");
  const UI::Panels::FinishSuccessPanel& card = *rig->success;
  EXPECT_EQ(LitStars(), 0);
  rig->RunSeconds(card.firstStarDelay + 0.05f);
  EXPECT_EQ(LitStars(), 1);
  rig->RunSeconds(card.starInterval);
  EXPECT_EQ(LitStars(), 2);
  rig->RunSeconds(card.starInterval);
  EXPECT_EQ(LitStars(), 3);
  rig->RunSeconds(0.5f);
  for (const UI::StarIcon* star : rig->successStars) EXPECT_FLOAT_EQ(star->transform().localScale().x, 1.0f);
}

TEST_F(StakesScreensTest, TheMenuShowsTheTotalStarsAndTheCoinsAsTheyLand) {
  engine::KeyValueStore::Default().SetInt("Level", 4);
  Save::LevelStars::Record(1, 3);
  Save::LevelStars::Record(3, 2);
  Menu();
  EXPECT_EQ(rig->menuStars->text, "5");
  EXPECT_EQ(rig->menuCoins->text, "0");
  Key(engine::KeyCode::V);  // ten coins
  rig->RunSeconds(4.0f);
  EXPECT_EQ(rig->menuCoins->text, "10");
}

// The map lists the levels reached, scrolled to the last; a drag scrolls by whole rows, a drag
// that comes back where it began plays nothing, and a press on a won level replays it.
TEST_F(StakesScreensTest, TheLevelMapScrollsAndReplaysAWonLevel) {
  engine::KeyValueStore::Default().SetInt("Level", 9);
  Save::LevelStars::Record(4, 2);
  Menu();
  rig->Tap(kLevels);
  rig->RunSeconds(0.3f);
  UI::Panels::LevelMapPanel& map = *rig->levelMap;
  ASSERT_TRUE(map.IsShown());
  EXPECT_EQ(map.firstLevel(), 4);  // levels 4 to 9, the level reached in the last row
  const engine::GameObject* top = scene.Find("LevelMapPlay 4");
  ASSERT_NE(top, nullptr);
  EXPECT_NE(scene.Find("LevelMapPlay 9"), nullptr);
  EXPECT_EQ(scene.Find("LevelMapPlay 10"), nullptr);
  EXPECT_EQ(scene.Find("LevelMapRow 1")->GetComponent<UI::Panels::LevelMapRow>()->stars[1]->lit, true);

  const auto drag = [this](Vec2 from, std::vector<float> dys) {
    engine::Input::QueuePointerDown(engine::Input::MouseTouchId, from.x, from.y);
    rig->Run(1);
    for (float dy : dys) {
      engine::Input::QueuePointerMove(engine::Input::MouseTouchId, from.x, from.y + dy);
      rig->Run(1);
    }
    engine::Input::QueuePointerUp(engine::Input::MouseTouchId, from.x, from.y + dys.back());
    rig->Run(2);
  };
  drag(MapPlay(0), {-60.0f, -120.0f, -180.0f});  // the finger pulls the list down: earlier levels
  EXPECT_EQ(map.firstLevel(), 1);
  drag(MapPlay(2), {60.0f, 0.0f});  // up one row and back: a scroll, not a press
  EXPECT_EQ(map.firstLevel(), 1);
  EXPECT_EQ(rig->manager->CurrentGameState(), GameState::Menu);
  drag(MapPlay(0), {600.0f});  // far up: no further than the level reached
  EXPECT_EQ(map.firstLevel(), 4);
  map.ScrollTo(2);

  rig->Tap(MapPlay(1));  // level 3
  EXPECT_FALSE(map.IsShown());
  rig->Run(2);
  EXPECT_EQ(rig->manager->CurrentGameState(), GameState::Gameplay);
  EXPECT_TRUE(rig->levels->IsReplay());
  EXPECT_EQ(rig->levels->PlayingLevel(), 3);
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 9);
  rig->RunSeconds(0.5f);
  EXPECT_EQ(scene.Find("LevelMapRow 1"), nullptr);  // the rows go once the map has faded out
}
