// The saved best per level, replays from the level map, and restarts from the pause card and the
// failure screen: none of them moves the saved level except a won level played at the level
// reached.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GameFlowTestScene.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelStars.h"
#include "engine/core/Log.h"

using flowtest::Shell;

namespace {

int Saved() {
  return Save::LevelSaveData::GetLevel();
}

/// A shell at the menu with `savedLevel` reached (levels "Level 0" to "Level 2": level n builds
/// template n mod 3).
struct MenuShell : Shell {
  explicit MenuShell(int savedLevel) : Shell(savedLevel) {
    Frames(1);
    manager->OpenMenu();
    Frames(1);
  }
  /// Starts gameplay with the level now built, wins it and waits for the success screen.
  void Win() {
    if (manager->CurrentGameState() == GameState::Menu) manager->CheckConnectionAndStartGameplay();
    gameplay->FinishGameplay(true, 0.0f);
    Frames(2);
  }
};

}  // namespace

TEST(LevelStarsTest, StarsCountTheCarsMissed) {
  struct Case {
    int charged;
    int total;
    int stars;
  };
  const Case cases[] = {{4, 4, 3}, {3, 4, 2}, {2, 4, 1}, {0, 4, 1}, {0, 0, 3}, {1, 1, 3}, {0, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(Save::LevelStars::ForResult(c.charged, c.total), c.stars) << c.charged << "/" << c.total;
}

TEST(LevelStarsTest, TheBestIsNeverLoweredAndABadStoredValueReadsAsNone) {
  Shell shell;  // a fresh in-memory store
  EXPECT_EQ(Save::LevelStars::GetBest(3), 0);
  EXPECT_EQ(Save::LevelStars::Record(3, 2), 2);
  EXPECT_EQ(Save::LevelStars::Record(3, 1), 2);  // a worse replay
  EXPECT_EQ(Save::LevelStars::Record(3, 3), 3);  // a better one
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("Stars.3", 0), 3);
  EXPECT_EQ(Save::LevelStars::Record(4, 7), 3);  // clamped
  Save::LevelStars::Record(1, 1);
  EXPECT_EQ(Save::LevelStars::Total(4), 7);
  EXPECT_EQ(Save::LevelStars::Total(3), 4);
  // A damaged save at the highest level is counted over the first levels only, not for ever.
  EXPECT_EQ(Save::LevelStars::Total(std::numeric_limits<int>::max()), 7);
  EXPECT_EQ(Save::LevelStars::Total(-5), 0);

  engine::KeyValueStore::Default().SetInt("Stars.2", 42);
  engine::Log::Capture log;
  EXPECT_EQ(Save::LevelStars::GetBest(2), 0);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].text.find("\"Stars.2\" holds 42"), std::string::npos);
  EXPECT_EQ(Save::LevelStars::Record(2, 1), 1);  // a bad value is replaced by the next win
  // The game's own keys keep their meaning and are not touched by a score.
  EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Coin"));
  EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("Money"));
}

// A replay of a won level builds that level's template, shows its number, keeps the better best
// and goes back to the level reached however it ends; the saved level never moves.
TEST(ReplayTest, AReplayScoresTheLevelReplayedAndReturnsToTheLevelReached) {
  MenuShell shell(4);  // levels 1 to 3 won
  EXPECT_EQ(shell.CurrentLevelName(), "Level 1");
  Save::LevelStars::Record(2, 2);
  ASSERT_TRUE(shell.manager->PlayLevel(2));
  EXPECT_TRUE(shell.levels->IsReplay());
  EXPECT_EQ(shell.levels->PlayingLevel(), 2);
  shell.Frames(2);  // rebuilt at once, started once the level has had its first frame
  EXPECT_EQ(shell.CurrentLevelName(), "Level 2");
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);

  shell.gameplay->FinishGameplay(true, 0.0f);  // no cars in these levels: every car charged
  shell.Frames(2);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::FinishSuccess);
  EXPECT_EQ(Saved(), 4);
  EXPECT_FALSE(shell.levels->IsReplay());
  EXPECT_EQ(shell.levels->PlayingLevel(), 4);
  EXPECT_EQ(shell.gameplay->lastResult().level, 2);
  EXPECT_EQ(shell.gameplay->lastResult().bestBefore, 2);
  EXPECT_EQ(Save::LevelStars::GetBest(2), 3);
  EXPECT_EQ(Save::LevelStars::GetBest(4), 0);
  shell.manager->ReturnMenu();
  shell.Frames(1);
  EXPECT_EQ(shell.CurrentLevelName(), "Level 1");  // 4 mod 3: the level reached

  // A lost replay, left through the failure screen's menu button.
  ASSERT_TRUE(shell.manager->PlayLevel(3));
  shell.Frames(2);
  EXPECT_EQ(shell.CurrentLevelName(), "Level 0");
  shell.gameplay->FinishGameplay(false, 0.0f);
  shell.Frames(2);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::FinishFail);
  shell.manager->ReturnMenu();
  shell.Frames(1);
  EXPECT_EQ(shell.CurrentLevelName(), "Level 1");
  EXPECT_EQ(Saved(), 4);
  EXPECT_FALSE(shell.levels->IsReplay());
}

TEST(ReplayTest, OnlyLevelsReachedCanBePlayedFromTheMap) {
  MenuShell shell(2);
  engine::Log::Capture log;
  EXPECT_FALSE(shell.manager->PlayLevel(3));  // not reached
  EXPECT_FALSE(shell.manager->PlayLevel(0));
  EXPECT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);
  ASSERT_TRUE(shell.manager->PlayLevel(2));  // the level reached: played as from the start button
  EXPECT_FALSE(shell.levels->IsReplay());
  shell.Frames(2);
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
  shell.gameplay->FinishGameplay(true, 0.0f);
  EXPECT_EQ(Saved(), 3);  // a normal win advances
  shell.Frames(2);
  EXPECT_FALSE(shell.manager->PlayLevel(1));  // only from the menu
}

// Restart from the pause card and from the failure screen: a fresh copy of the same level, gameplay
// started again, the saved level as it was; a replay restarts as the same replay.
TEST(RestartTest, RestartRebuildsTheSameLevelFreshAndStartsAgain) {
  struct Case {
    const char* name;
    bool fromFailure;
    bool replay;
  };
  const Case cases[] = {{"pause card", false, false},
                        {"failure screen", true, false},
                        {"pause card in a replay", false, true},
                        {"failure screen in a replay", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuShell shell(3);
    int starts = 0;
    shell.gameplay->OnGameplayStarted.Subscribe([&starts] { ++starts; });
    if (c.replay) {
      ASSERT_TRUE(shell.manager->PlayLevel(1));
    } else {
      shell.manager->CheckConnectionAndStartGameplay();
    }
    shell.Frames(2);
    ASSERT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
    const std::string name = shell.CurrentLevelName();
    const engine::GameObject* before = shell.levels->currentLevel.Get();
    if (c.fromFailure) {
      shell.gameplay->FinishGameplay(false, 1.0f);
      shell.Seconds(1.1f);
      ASSERT_EQ(shell.manager->CurrentGameState(), GameState::FinishFail);
    } else {
      shell.manager->Pause();
    }
    EXPECT_TRUE(shell.manager->CanRestart());
    shell.manager->RestartGameplay();
    EXPECT_FALSE(shell.manager->IsPaused());
    shell.Frames(2);
    EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Gameplay);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(shell.CurrentLevelName(), name);
    EXPECT_NE(shell.levels->currentLevel.Get(), before);
    EXPECT_TRUE(shell.gameplay->IsActive());
    EXPECT_EQ(shell.levels->IsReplay(), c.replay);
    EXPECT_EQ(Saved(), 3);
  }
}

// Menu from the pause card: the attempt is dropped at once, a finish it had scheduled is never
// announced, and a replay ends.
TEST(RestartTest, MenuFromThePauseCardDropsTheAttempt) {
  MenuShell shell(3);
  ASSERT_TRUE(shell.manager->PlayLevel(2));
  shell.Frames(2);
  std::vector<bool> finishes;
  shell.gameplay->OnGameplayFinished.Subscribe([&finishes](bool won) { finishes.push_back(won); });
  shell.gameplay->FinishGameplay(false, 1.0f);  // an explosion: the loss is a second away
  shell.manager->Pause();
  EXPECT_FALSE(shell.manager->CanRestart());  // the loss is decided: it waits for Resume
  shell.manager->QuitToMenu();
  EXPECT_TRUE(shell.manager->IsPaused());  // refused
  shell.manager->Resume();
  shell.Seconds(1.1f);
  ASSERT_EQ(shell.manager->CurrentGameState(), GameState::FinishFail);

  shell.manager->RestartGameplay();
  shell.Frames(2);
  finishes.clear();
  shell.gameplay->FinishGameplay(true, 2.0f);  // a win whose hand-over is pending...
  shell.gameplay->SetIsActive(true);           // ...in an attempt the player still plays
  shell.manager->Pause();
  shell.manager->QuitToMenu();
  EXPECT_FALSE(shell.manager->IsPaused());
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);
  EXPECT_FALSE(shell.gameplay->IsActive());
  shell.Seconds(3.0f);
  EXPECT_TRUE(finishes.empty());  // the level it belonged to was replaced
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::Menu);
  EXPECT_FALSE(shell.levels->IsReplay());
  EXPECT_EQ(shell.CurrentLevelName(), "Level 0");  // 3 mod 3: the level reached
}
