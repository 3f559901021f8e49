#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFlowTestScene.h"
#include "game/Game/LevelSaveData.h"
#include "engine/core/Time.h"

using namespace flowtest;

namespace {

std::string Name(GameState s) {
  return std::string(engine::EnumToString(s));
}

// Records both announcements of the manager; runs fading continuations when asked.
struct Announcements {
  std::vector<std::string> log;
  std::function<void()> pending;
  bool runFadesAtOnce = false;
  void Watch(GameManager& m) {
    m.OnGameStateChanged.Subscribe(
        [this](GameState a, GameState b) { log.push_back("changed " + Name(a) + "->" + Name(b)); });
    m.OnGameStateFaded.Subscribe([this](GameState s, std::function<void()> continuation) {
      log.push_back("faded " + Name(s));
      if (runFadesAtOnce) {
        continuation();
      } else {
        pending = std::move(continuation);
      }
    });
  }
};

}  // namespace

TEST(GameManagerTest, StartsInLoadingAndChangesOnlyThroughRealChanges) {
  Shell shell;
  Announcements a;
  a.Watch(*shell.manager);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::None);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  shell.Frames(1);
  EXPECT_EQ(a.log, (std::vector<std::string>{"changed None->Loading"}));
  EXPECT_EQ(GameManager::Instance(), shell.manager);

  shell.manager->ShowLoading();  // already there: nothing, and no completion
  EXPECT_EQ(a.log.size(), 1u);
  shell.manager->OpenMenu();
  EXPECT_EQ(a.log.back(), "changed Loading->Menu");
  EXPECT_EQ(shell.CurrentLevelName(), "Level 1");  // saved level 1 of 3 templates: index 1
}

TEST(GameManagerTest, FadingPairsAnnounceWhenTheCurtainHasClosedWithTheStateOfThatMoment) {
  Shell shell;
  shell.manager->fadeTransitionList = {{GameState::Loading, GameState::Menu}};
  Announcements a;
  a.Watch(*shell.manager);
  shell.Frames(1);
  shell.manager->OpenMenu();
  EXPECT_EQ(a.log.back(), "faded Menu");
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);  // set at once
  EXPECT_EQ(shell.CurrentLevelName(), "");                        // the level waits for the curtain
  shell.manager->StartGameplay();                                 // an unlisted change meanwhile
  EXPECT_EQ(a.log.back(), "changed Menu->Gameplay");
  a.pending();  // the curtain closes now
  EXPECT_EQ(a.log.back(), "changed Loading->Gameplay");
  EXPECT_EQ(shell.CurrentLevelName(), "Level 1");

  // A listed pair without any curtain subscriber changes the state silently.
  Shell quiet;
  quiet.manager->fadeTransitionList = {{GameState::Loading, GameState::Menu}};
  Announcements b;
  quiet.manager->OnGameStateChanged.Subscribe([&b](GameState, GameState) { b.log.push_back("changed"); });
  quiet.Frames(1);
  b.log.clear();
  quiet.manager->OpenMenu();
  EXPECT_EQ(quiet.manager->CurrentGameState(), GameState::Menu);
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(quiet.CurrentLevelName(), "");
}

TEST(GameManagerTest, AChangeMadeInsideACompletionRunsToItsEndBeforeTheOuterOneGoesOn) {
  Shell shell;
  Announcements a;
  a.Watch(*shell.manager);
  shell.Frames(1);
  // The first subscriber answers Menu with a change to Gameplay; the second hears both in order.
  shell.manager->OnGameStateChanged.Subscribe([&](GameState, GameState now) {
    if (now == GameState::Menu) shell.manager->StartGameplay();
  });
  std::vector<std::string> second;
  shell.manager->OnGameStateChanged.Subscribe(
      [&](GameState from, GameState to) { second.push_back(Name(from) + "->" + Name(to)); });
  shell.manager->OpenMenu();
  EXPECT_EQ(second, (std::vector<std::string>{"Menu->Gameplay", "Loading->Menu"}));
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
}

TEST(GameManagerTest, OfflineStartHoldsOnNoConnectionWithOneReCheckEveryFiveRealSeconds) {
  Shell shell;
  shell.Frames(1);
  shell.manager->OpenMenu();
  int starts = 0;
  shell.gameplay->OnGameplayStarted.Subscribe([&starts] { ++starts; });
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Unreachable);
  engine::Time::SetTimeScale(0.1f);  // the re-check runs on real time
  shell.manager->CheckConnectionAndStartGameplay();
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::NoConnection);
  shell.Seconds(2.0f);
  shell.manager->CheckConnectionAndStartGameplay();  // retry pressed: the re-check is due 5 s from here
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  shell.Seconds(4.9f);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::NoConnection);
  shell.Seconds(0.2f);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);  // the menu, not gameplay
  EXPECT_EQ(starts, 0);
  shell.Seconds(10.0f);  // no second pending re-check turns up
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);

  shell.manager->CheckConnectionAndStartGameplay();
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(shell.gameplay->IsActive());
  shell.manager->CheckConnectionAndStartGameplay();  // in gameplay: nothing
  EXPECT_EQ(starts, 1);
  engine::Time::SetTimeScale(1.0f);
}

TEST(GameManagerTest, FinishAdvancesAtOnceAnnouncesAfterRealSecondsAndReturnMenuBuildsTheRightLevel) {
  struct Case {
    bool success;
    float delay;
    GameState result;
    int savedLevel;
    const char* levelAfterMenu;
    const char* haptic;
  };
  const Case cases[] = {
      {true, 2.0f, GameState::FinishSuccess, 2, "Level 2", "Success"},
      {false, 1.0f, GameState::FinishFail, 1, "Level 1", "Failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.success ? "win" : "loss");
    Shell shell;
    shell.Frames(1);
    shell.manager->OpenMenu();
    shell.manager->CheckConnectionAndStartGameplay();
    engine::Time::SetTimeScale(0.1f);
    shell.gameplay->FinishGameplay(c.success, c.delay);
    EXPECT_FALSE(shell.gameplay->IsActive());
    EXPECT_EQ(Save::LevelSaveData::GetLevel(), c.savedLevel);
    shell.Seconds(c.delay - 0.05f);
    EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_TRUE(engine::Haptics::Recorded().empty());
    shell.Seconds(0.1f);
    EXPECT_EQ(shell.manager->CurrentGameState(), c.result);
    ASSERT_EQ(engine::Haptics::Recorded().size(), 1u);
    EXPECT_EQ(engine::Haptics::Recorded()[0].pattern.name, c.haptic);
    engine::Time::SetTimeScale(1.0f);
    shell.manager->ReturnMenu();
    shell.Frames(1);
    EXPECT_EQ(shell.CurrentLevelName(), c.levelAfterMenu);
    EXPECT_EQ(shell.levels->transform().childCount(), 1);  // the old level went at the frame's end
  }
}

TEST(GameManagerTest, VibrationSettingReadsOnWhenAbsentAndStoresOnlyChanges) {
  Shell shell;
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  shell.Frames(1);
  EXPECT_TRUE(shell.manager->IsVibrationEnabled());
  EXPECT_TRUE(engine::Haptics::IsEnabled());
  shell.manager->SetIsVibrationEnabled(true);
  EXPECT_FALSE(store.HasKey("IsVibrationEnabled"));  // unchanged: nothing stored
  shell.manager->SetIsVibrationEnabled(false);
  EXPECT_EQ(store.GetInt("IsVibrationEnabled", 1), 0);
  EXPECT_FALSE(engine::Haptics::IsEnabled());
}

// RetryGameplay prepares the level at once and again when the change to Menu is announced; from
// Menu there is no change, so only the first preparation happens. Either way gameplay is marked
// active.
TEST(GameManagerTest, RetryPreparesTheLevelTwiceUnlessAlreadyInMenu) {
  struct Case {
    const char* label;
    bool fromMenu;
    int preparations;
  };
  for (const Case& c : {Case{"from a lost level", false, 2}, Case{"from the menu", true, 1}}) {
    SCOPED_TRACE(c.label);
    Shell shell;
    shell.Frames(1);
    shell.manager->OpenMenu();
    if (!c.fromMenu) {
      shell.manager->CheckConnectionAndStartGameplay();
      shell.gameplay->FinishGameplay(false, 0.0f);
      shell.Frames(2);
      ASSERT_EQ(shell.manager->CurrentGameState(), GameState::FinishFail);
    }
    std::vector<const engine::GameObject*> built{shell.levels->currentLevel.Get()};
    const engine::GameObject* atAnnouncement = nullptr;
    shell.manager->OnGameStateChanged.Subscribe(
        [&](GameState, GameState) { atAnnouncement = shell.levels->currentLevel.Get(); });
    shell.manager->RetryGameplay();
    built.push_back(shell.levels->currentLevel.Get());
    EXPECT_TRUE(shell.gameplay->IsActive());
    EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);
    EXPECT_NE(built[1], built[0]);
    if (c.preparations == 2) {
      // The announcement saw the first preparation; the completion after it made the second.
      ASSERT_NE(atAnnouncement, nullptr);
      EXPECT_NE(atAnnouncement, built[0]);
      EXPECT_NE(atAnnouncement, built[1]);
    } else {
      EXPECT_EQ(atAnnouncement, nullptr);
    }
    shell.Frames(1);
    EXPECT_EQ(shell.levels->transform().childCount(), 1);
    EXPECT_EQ(shell.CurrentLevelName(), "Level 1");
  }
}

// A re-check still pending when gameplay starts by another way is cancelled by the next call in
// Gameplay: left to run while the network is away, it would send the player to NoConnection in
// the middle of a level.
TEST(GameManagerTest, ACallInGameplayCancelsAPendingReCheck) {
  Shell shell;
  shell.Frames(1);
  shell.manager->OpenMenu();
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Unreachable);
  shell.manager->CheckConnectionAndStartGameplay();
  ASSERT_EQ(shell.manager->CurrentGameState(), GameState::NoConnection);
  shell.manager->StartGameplay();  // the re-check is still pending
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  shell.manager->CheckConnectionAndStartGameplay();  // changes nothing, kills the re-check
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Unreachable);
  shell.Seconds(6.0f);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
}
