// A real level played through the game flow: what a pause stops and what it leaves running, the
// score of a won level (cars charged, stars, the saved best) and the coins the cars pay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Cars/CarTestLevel.h"
#include "game/Game/LevelStars.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"

using namespace cartest;

namespace {

constexpr float kSlack = 3.0f * kFrame;
constexpr float kPauseSeconds = 30.0f;  // longer than any countdown

class PauseTest : public CarLevelTest {
 protected:
  CarController& ParkFirstCar() {
    StartGameplay();
    CarController* car = Cars().at(0);
    RunUntil([&] { return Parked(*car); });
    return *car;
  }
  CableEndPoint& PlugInto(const CarController& car, int volt) {
    const std::string name = "plug " + std::to_string(++_plugs);
    CableEndPoint& plug = cabletest::MakePlug(scene, name, {40.0f, 0.0f, 40.0f}, volt);
    Frame();
    CarLevelTest::PlugInto(plug, car);
    Frame();
    EXPECT_EQ(car.attachPoint->cableEndPoint.Get(), &plug);
    return plug;
  }

 private:
  int _plugs = 0;
};

// The same level and seed played twice, one of them paused for 30 s in the middle of the
// countdown: the car gives up after exactly as many unpaused frames.
struct CountdownRun : PauseTest {
  void TestBody() override {}
  using PauseTest::Build;
  using PauseTest::manager;
  using PauseTest::ParkFirstCar;
  using PauseTest::PlugInto;
  using PauseTest::RunUntil;
  using PauseTest::Seconds;

  int Run(bool pause) {
    Build({});
    const engine::Ref<CarController> car(&ParkFirstCar());
    const auto left = [&car] { return !car || car->HasLeft(); };
    Seconds(5.0f);
    const float fill = car->timer->fillAmount;
    int frames = 0;
    if (pause) {
      manager->Pause();
      Seconds(kPauseSeconds);
      if (left()) {
        ADD_FAILURE() << "the car left during the pause";
        return -1;
      }
      EXPECT_EQ(car->timer->fillAmount, fill);
      manager->Resume();
    }
    while (!left() && frames < 60 * 60) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST(PauseCountdownTest, APausedCountdownResumesWithTheTimeItHadLeft) {
  int plain = 0;
  int paused = 0;
  {
    CountdownRun run;
    plain = run.Run(false);
  }
  {
    CountdownRun run;
    paused = run.Run(true);
  }
  EXPECT_GT(plain, 60 * 10);
  EXPECT_EQ(paused, plain);
}

// Charging and an over-volt check run on game time: a pause holds them where they are.
TEST(PauseGameTimeTest, AChargeAndAPendingExplosionWaitOutThePause) {
  struct Case {
    const char* name;
    int volt;
    bool explodes;
  };
  const Case cases[] = {{"charge", 6, false}, {"explosion check", 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountdownRun run;
    LevelLayout layout;
    layout.isCarDestroyed = true;
    run.Build(layout);
    CarController& car = run.ParkFirstCar();
    run.PlugInto(car, c.volt);
    run.Seconds(1.5f);
    const float charged = car.timeElapsed;
    run.manager->Pause();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    run.Seconds(4.0f);  // long enough for the charge to end and the car to drive off, were it running
    ASSERT_FALSE(car.HasLeft());
    EXPECT_EQ(car.timeElapsed, charged);
    EXPECT_FALSE(car.IsBurned());
    run.manager->Resume();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    if (c.explodes) {
      const float rest = run.RunUntil([&] { return car.IsBurned(); }, 3.0f);
      EXPECT_NEAR(rest, 0.5f, kSlack);  // 2 s after the plug, 1.5 s of which ran before the pause
    } else {
      const float rest = run.RunUntil([&] { return car.HasLeft(); }, 5.0f);
      EXPECT_NEAR(rest, 4.0f - charged, kSlack);
    }
  }
}

// The finish delay runs on real time. A pause during it holds the result screen until the player
// resumes; it then shows once, and the level advanced once.
TEST_F(PauseTest, AWinReportedDuringThePauseIsHandedOverOnceOnResume) {
  Build({});
  CarController& car = ParkFirstCar();
  std::vector<std::string> changes;
  manager->OnGameStateChanged.Subscribe(
      [&changes](GameState, GameState to) { changes.push_back(std::string(engine::EnumToString(to))); });
  PlugInto(car, 6);
  RunUntil([&] { return car.HasLeft(); }, 5.0f);
  ASSERT_FALSE(gameplay->IsActive());  // won: the hand-over is 2 s away
  EXPECT_EQ(SavedLevel(), 2);
  manager->Pause();
  EXPECT_TRUE(manager->IsPaused());
  EXPECT_FALSE(manager->CanRestart());  // decided: only Resume is offered
  Seconds(5.0f);
  EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
  EXPECT_TRUE(changes.empty());
  manager->Resume();
  EXPECT_EQ(manager->CurrentGameState(), GameState::FinishSuccess);
  manager->Resume();  // a second resume hands nothing over
  Seconds(5.0f);
  EXPECT_EQ(changes, std::vector<std::string>{"FinishSuccess"});
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Save::LevelStars::GetBest(1), 3);
}

TEST_F(PauseTest, OnlyGameplayPausesAndResumeGivesBackTheTimeScaleItFound) {
  Build({});
  manager->Pause();  // in the menu: nothing to pause
  EXPECT_FALSE(manager->IsPaused());
  StartGameplay();
  engine::Time::SetTimeScale(0.5f);
  engine::Application::SetPaused(true);  // the window went to the background
  EXPECT_TRUE(manager->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  engine::Application::SetPaused(false);  // back in front: the card waits for the player
  EXPECT_TRUE(manager->IsPaused());
  manager->Resume();
  EXPECT_FALSE(manager->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  manager->Pause();
  manager->ReturnMenu();  // leaving gameplay ends the pause
  EXPECT_FALSE(manager->IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  engine::Time::SetTimeScale(1.0f);
}

// Three cars through one lot: two charged, one left to time out. The win gives two stars and
// the coins of the two charged cars, flown from where each car stood; no three-star bonus.
TEST_F(PauseTest, AWinWithOneCarMissedGivesTwoStarsAndTheChargedCarsCoins) {
  LevelLayout layout;
  layout.volts = {6, 6, 6};
  Build(layout);
  struct Award {
    Vec3 from;
    int coins;
  };
  std::vector<Award> awards;
  gameplay->OnCoinsEarned.Subscribe([&awards](Vec3 from, int coins) { awards.push_back({from, coins}); });
  StartGameplay();
  std::vector<Vec3> chargedAt;
  for (int car = 0; car < 3; ++car) {
    CarController* parked = nullptr;
    RunUntil([&] {
      for (CarController* c : Cars())
        if (Parked(*c)) parked = c;
      return parked != nullptr;
    });
    ASSERT_NE(parked, nullptr);
    if (car == 1) {  // the second car is left to give up
      RunUntil([&] { return parked->HasLeft(); }, 30.0f);
      continue;
    }
    const Vec3 at = parked->transform().position();
    PlugInto(*parked, 6);
    RunUntil([&] { return parked->HasLeft(); }, 5.0f);
    chargedAt.push_back(at);
  }
  RunUntil([&] { return manager->CurrentGameState() == GameState::FinishSuccess; }, 5.0f);
  const GameplayController::LevelResult& result = gameplay->lastResult();
  EXPECT_EQ(result.level, 1);
  EXPECT_EQ(result.carsCharged, 2);
  EXPECT_EQ(result.carsTotal, 3);
  EXPECT_EQ(result.stars, 2);
  EXPECT_EQ(result.bestBefore, 0);
  EXPECT_EQ(result.coins, 2 * gameplay->coinsPerChargedCar);
  ASSERT_EQ(awards.size(), 2u);
  for (size_t i = 0; i < awards.size(); ++i) {
    EXPECT_EQ(awards[i].coins, gameplay->coinsPerChargedCar);
    EXPECT_LT(glm::distance(awards[i].from, chargedAt[i]), 0.1f);
  }
  EXPECT_EQ(Save::LevelStars::GetBest(1), 2);
  EXPECT_EQ(SavedLevel(), 2);
}

// Every car charged: three stars and the bonus on top, from the last car.
TEST_F(PauseTest, AWinWithEveryCarChargedPaysTheThreeStarBonus) {
  Build({});
  std::vector<int> awards;
  gameplay->OnCoinsEarned.Subscribe([&awards](Vec3, int coins) { awards.push_back(coins); });
  CarController& car = ParkFirstCar();
  PlugInto(car, 6);
  RunUntil([&] { return manager->CurrentGameState() == GameState::FinishSuccess; }, 8.0f);
  EXPECT_EQ(awards, (std::vector<int>{gameplay->coinsPerChargedCar, gameplay->threeStarCoins}));
  EXPECT_EQ(gameplay->lastResult().stars, 3);
  EXPECT_EQ(gameplay->lastResult().coins, gameplay->coinsPerChargedCar + gameplay->threeStarCoins);
}

// A car that finishes charging after the level was lost pays nothing and changes no score.
TEST_F(PauseTest, ACarChargedAfterTheLevelIsLostPaysNothing) {
  LevelLayout layout;
  layout.isCarDestroyed = true;
  layout.lots = {{{0.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}};
  layout.volts = {6, 6};
  Build(layout);
  int awards = 0;
  gameplay->OnCoinsEarned.Subscribe([&awards](Vec3, int) { ++awards; });
  CarController& first = ParkFirstCar();
  PlugInto(first, 9);
  Seconds(2.0f + kSlack);
  ASSERT_TRUE(first.IsBurned());
  CarController* second = nullptr;
  RunUntil([&] {
    for (CarController* c : Cars())
      if (c != &first && Parked(*c)) second = c;
    return second != nullptr;
  });
  ASSERT_NE(second, nullptr);
  PlugInto(*second, 6);
  RunUntil([&] { return second->HasLeft(); }, 5.0f);
  EXPECT_EQ(awards, 0);
  EXPECT_EQ(gameplay->CarsCharged(), 0);
  EXPECT_EQ(Save::LevelStars::GetBest(1), 0);
}
