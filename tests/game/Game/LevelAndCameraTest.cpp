/*
 * Exercises saved levels, level selection, cameras, the level label and the end of gameplay by
 * calling the controllers directly and then reading their public fields. Most tests build a Shell,
 * whose arguments are the saved level and the number of level templates, and run one frame before
 * touching it. Time moves only through Frames and Seconds, so delays and shakes are checked by
 * stepping past them. Saved values go through the process-wide default KeyValueStore, which the
 * first test replaces with an in-memory one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFlowTestScene.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelTextSetter.h"
#include "game/Game/PlayerPrefKeys.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace flowtest;

TEST(LevelSaveDataTest, ReadsWriteBackTheirDefaultsAndTheFloorIsOne) {
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  // Has to come before the first GetLevel, because that read creates the key.
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
  EXPECT_EQ(store.GetInt("Level", 0), 1);  // written back
  EXPECT_EQ(PlayerPrefKeys::GetCoin(), 0);
  EXPECT_TRUE(store.HasKey("Coin"));
  // The level is 1 here, so the decrease is held at 1 and the increase that follows gives 2.
  EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 1);
  EXPECT_EQ(Save::LevelSaveData::IncreaseLevel(), 2);
  EXPECT_EQ(store.GetInt("Level", 0), 2);
  Save::LevelSaveData::SetLevel(5);
  EXPECT_EQ(Save::LevelSaveData::DecreaseLevel(), 4);
  Save::LevelSaveData::SetLevel(0);  // stored as it is; reads play it as level 1
  EXPECT_EQ(PlayerPrefKeys::GetLevel(), 1);
  // The fallback of 5 tells a stored 0 from a missing key, which would have returned 5.
  EXPECT_EQ(store.GetInt("Level", 5), 0);
  PlayerPrefKeys::ResetGameData();
  // Asks HasKey rather than GetCoin, since GetCoin would write the key back.
  EXPECT_FALSE(store.HasKey("Coin"));
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 1);
}

TEST(LevelControllerSimpleTest, IndexFollowsTheSavedLevelModuloTheListAndWrapsOnlyForward) {
  struct Case {
    int saved, count, index;
  };
  // The starting index is the level modulo the count: 7 of 3 gives 1, 3 of 3 gives 0. A saved 0
  // reads as level 1, so it gives 1 and not 0.
  const Case starts[] = {{0, 3, 1}, {1, 3, 1}, {3, 3, 0}, {7, 3, 1}, {5, 1, 0}};
  for (const Case& c : starts) {
    Shell shell(c.saved, c.count);
    shell.Frames(1);
    EXPECT_EQ(shell.levels->currentIndex, c.index) << "saved " << c.saved << " of " << c.count;
  }
  Shell shell(3, 3);  // index 0
  shell.Frames(1);
  shell.levels->DecreaseLevel();  // no wrap at 0, the saved level still goes down
  EXPECT_EQ(shell.levels->currentIndex, 0);
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
  // The index steps 1, 2, 0 while the saved level goes from 2 to 5. Within a session the index
  // moves by steps and is not recomputed: a new Shell saved at 5 would start at 5 mod 3 = 2.
  for (int i = 0; i < 3; ++i) shell.levels->IncreaseLevel();  // N wins come back round
  EXPECT_EQ(shell.levels->currentIndex, 0);
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 5);
}

TEST(LevelControllerSimpleTest, KeepsOneLevelAliveAndAnEmptyListIsReportedNotCrashed) {
  Shell shell;
  shell.Frames(1);
  shell.levels->PrepareNewLevel();
  shell.levels->PrepareNewLevel();
  shell.Frames(1);
  // Counted after a frame, so that replaced levels whose removal waits for the frame to end are
  // gone.
  EXPECT_EQ(shell.levels->transform().childCount(), 1);

  // Opened before the empty Shell is built, so messages from its startup are captured too.
  engine::Log::Capture log;
  Shell empty(1, 0);
  empty.Frames(1);
  empty.levels->PrepareNewLevel();
  empty.levels->IncreaseLevel();
  EXPECT_TRUE(log.Contains("Levels: LevelControllerSimple.levels is empty"));
  EXPECT_EQ(empty.CurrentLevelName(), "");
}

TEST(CameraControllerTest, SwitchesByPrioritiesWithTheBlendTimeTheSwitchAsks) {
  Shell shell;
  // A default other than 0 keeps a blend distinguishable from a cut.
  shell.cameras->defaultBlendTime = 1.5f;
  shell.Frames(1);
  shell.manager->OpenMenu();  // NextLevel cuts to the start camera
  EXPECT_EQ(shell.startCamera->priority, 10);
  EXPECT_EQ(shell.gameCamera->priority, 9);
  EXPECT_FLOAT_EQ(shell.brain->defaultBlend.time, 0.0f);
  shell.manager->CheckConnectionAndStartGameplay();  // the game camera blends in
  EXPECT_EQ(shell.gameCamera->priority, 10);
  EXPECT_EQ(shell.startCamera->priority, 9);
  EXPECT_FLOAT_EQ(shell.brain->defaultBlend.time, 1.5f);
  struct Case {
    float asked, brain;
  };
  // Of these values only -1 stands for the default and becomes 1.5; -2 reaches the brain
  // unchanged, so the test is not simply for a negative number.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{-1.0f, 1.5f}, Case{-2.0f, -2.0f}, Case{0.7f, 0.7f}}) {
    shell.cameras->ActivateCamera(CameraController::CameraType::GameCamera, c.asked);
    EXPECT_FLOAT_EQ(shell.brain->defaultBlend.time, c.brain) << c.asked;
    EXPECT_EQ(shell.gameCamera->priority, 10);  // re-activating keeps it showing
  }
  shell.Frames(2);
  EXPECT_EQ(shell.brain->activeCamera(), shell.gameCamera);
}

TEST(CameraControllerTest, ShakeIsNeitherExtendedNorStrengthenedAndEndsAtZero) {
  Shell shell;
  shell.Frames(1);
  engine::CameraNoise* noise = shell.gameCamera->GetComponent<engine::CameraNoise>();
  // A non-zero starting gain shows whether the end of a shake restores the old value or writes 0.
  noise->amplitudeGain = 0.3f;
  shell.cameras->ShakeGameCamera(2.0f, 1.0f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f);
  shell.Seconds(0.5f);
  shell.cameras->ShakeGameCamera(5.0f, 3.0f);  // ignored
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 2.0f);
  // 0.5 + 0.55 = 1.05 s, just past the first shake's 1 s and well short of the 3.5 s that the
  // ignored call would have reached.
  shell.Seconds(0.55f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);  // not back to 0.3
  shell.cameras->ShakeGameCamera(1.0f, 0.5f);   // a new shake may start now
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
}

TEST(LevelTextSetterTest, ShowsTheSavedLevelAfterEveryStateChange) {
  Shell shell;
  engine::GameObject& label = shell.scene.CreateGameObject("LevelLabel");
  engine::Text& text = label.AddComponent<engine::Text>();
  text.text = "authored";
  label.AddComponent<LevelTextSetter>().text = &text;
  shell.Frames(1);
  EXPECT_EQ(text.text, "authored");  // subscribed after the manager's first change
  shell.manager->OpenMenu();
  EXPECT_EQ(text.text, "LEVEL 1");
  shell.manager->CheckConnectionAndStartGameplay();
  shell.gameplay->FinishGameplay(true, 2.0f);
  // Steps just past the 2 s finish delay, after which the state changes and the label is
  // rewritten.
  shell.Seconds(2.1f);
  EXPECT_EQ(text.text, "LEVEL 2");  // already the new number on the success screen
  shell.scene.Destroy(label);
  shell.Frames(1);
  shell.manager->ReturnMenu();  // a destroyed label has left the list
  // Counted after one more state change, so it holds whether a listener is dropped on destruction
  // or when the event is next raised.
  EXPECT_EQ(shell.manager->OnGameStateChanged.Count(), 0u);
}

// After the delay: the caller's callback, then the announcement, then the haptic pattern.
TEST(GameplayControllerTest, FinishRunsTheCallbackThenAnnouncesThenPlaysTheHaptic) {
  Shell shell;
  shell.Frames(1);
  std::vector<std::string> order;
  // Both handlers note how many haptics were recorded when they ran; 0 in each proves that the
  // pattern came last.
  shell.gameplay->OnGameplayFinished.Subscribe([&](bool success) {
    order.push_back(std::string("announced ") + (success ? "true" : "false") +
                    " haptics=" + std::to_string(engine::Haptics::Recorded().size()));
  });
  shell.gameplay->FinishGameplay(true, 0.5f, [&] {
    order.push_back("callback haptics=" + std::to_string(engine::Haptics::Recorded().size()));
  });
  EXPECT_TRUE(order.empty());
  shell.Seconds(0.6f);
  EXPECT_EQ(order, (std::vector<std::string>{"callback haptics=0", "announced true haptics=0"}));
  // Stops the test here if nothing was recorded, as the next line indexes the first entry.
  ASSERT_EQ(engine::Haptics::Recorded().size(), 1u);
  EXPECT_EQ(engine::Haptics::Recorded()[0].pattern.name, "Success");
}

// PrevLevel steps back and announces a win at once, with the success pattern; RetryGameplay
// marks gameplay active and rebuilds the level at the current index behind a cut to the start
// camera.
TEST(GameplayControllerTest, PrevLevelAnnouncesAWinAtOnceAndRetryRebuildsTheSameLevel) {
  Shell shell(3);
  shell.Frames(1);
  shell.manager->OpenMenu();
  ASSERT_EQ(shell.levels->currentIndex, 0);  // level 3 of 3 templates
  shell.manager->CheckConnectionAndStartGameplay();
  shell.gameplay->PrevLevel();
  EXPECT_EQ(Save::LevelSaveData::GetLevel(), 2);
  EXPECT_EQ(shell.levels->currentIndex, 0);  // no wrap at 0
  EXPECT_EQ(shell.manager->CurrentGameState(), GameState::FinishSuccess);  // no delay
  ASSERT_EQ(engine::Haptics::Recorded().size(), 1u);
  EXPECT_EQ(engine::Haptics::Recorded()[0].pattern.name, "Success");

  // Puts the game camera in front with a default blend, so the priorities and the zero blend time
  // checked below must come from the retry.
  shell.cameras->ActivateCamera(CameraController::CameraType::GameCamera, -1.0f);
  // Kept only to compare addresses; the retry replaces this level, so it must not be dereferenced
  // afterwards.
  const engine::GameObject* before = shell.levels->currentLevel.Get();
  shell.gameplay->RetryGameplay();
  EXPECT_TRUE(shell.gameplay->IsActive());
  EXPECT_NE(shell.levels->currentLevel.Get(), before);
  // The saved level is now 2, which would select template 2 of 3; "Level 0" shows that the retry
  // uses the current index instead.
  EXPECT_EQ(shell.CurrentLevelName(), "Level 0");
  EXPECT_EQ(shell.startCamera->priority, 10);
  EXPECT_EQ(shell.gameCamera->priority, 9);
  EXPECT_FLOAT_EQ(shell.brain->defaultBlend.time, 0.0f);
}

TEST(CameraControllerTest, SetCameraTargetsPointsBothCamerasAtTheTarget) {
  Shell shell;
  shell.Frames(1);
  engine::Transform& runner = shell.scene.CreateGameObject("Runner").transform();
  shell.cameras->SetCameraTargets(&runner);
  // Both cameras need the target, since either may be showing after a switch.
  for (const engine::VirtualCamera* camera : {shell.startCamera, shell.gameCamera}) {
    EXPECT_EQ(camera->follow.Get(), &runner);
    EXPECT_EQ(camera->lookAt.Get(), &runner);
  }
}
