// The charging lots: lot hand-out, the creation routine's timing, and the win from the cars' side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CarTestLevel.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"

using namespace cartest;

namespace {

class CarStageControllerTest : public CarLevelTest {
 protected:
  // Cars in the order they appeared, as handles (they are destroyed at their finish point).
  std::vector<engine::Ref<CarController>> seen;
  std::vector<bool> reports;

  void Track() {
    for (CarController* car : Cars()) {
      if (std::find(seen.begin(), seen.end(), car) != seen.end()) continue;
      seen.emplace_back(car);
      car->OnChargeFinished.Subscribe([this](bool charged) { reports.push_back(charged); });
    }
  }
};

}  // namespace

TEST_F(CarStageControllerTest, LotsGoOutInListOrderAndAnAuthoredFullLotNever) {
  Build({.lots = {{{0.0f, 0.0f, 0.0f}, 0.0f, true}, {{10.0f, 0.0f, 0.0f}}, {{20.0f, 0.0f, 0.0f}}}});
  CarStageController& stage = Stage();
  EXPECT_EQ(stage.carCapacity, 3);
  EXPECT_EQ(stage.totalCar, 1);
  EXPECT_EQ(stage.GetEmptySit().index(), 1);
  EXPECT_EQ(stage.GetEmptySit().index(), 2);
  EXPECT_FALSE(stage.GetEmptySit());
  EXPECT_FALSE(stage.HasSpace());
  stage.carLots[2].isFull = false;
  EXPECT_TRUE(stage.HasSpace());
  stage.carLots[1].isFull = false;
  const CarStageController::CarLotHandle first = stage.GetEmptySit();
  EXPECT_EQ(first.index(), 1);  // the first free one in the list, not the one freed first
  EXPECT_EQ(first->position->position(), Vec3(10.0f, 0.0f, 0.0f));
}

// With no free lot, a car waits where it appeared and takes the first lot that frees.
TEST_F(CarStageControllerTest, CarWithNoFreeLotWaitsAtItsSpawnPointUntilOneFrees) {
  LevelLayout layout;
  layout.lots = {{{0.0f, 0.0f, 0.0f}, 0.0f, true}};
  Build(layout);
  StartGameplay();
  Seconds(5.0f);
  ASSERT_EQ(Cars().size(), 1u);
  CarController& car = *Cars()[0];
  EXPECT_EQ(car.transform().position(), layout.spawn);
  EXPECT_FALSE(car.carLot());
  EXPECT_FALSE(car.canvas->activeSelf());

  Stage().carLots[0].isFull = false;
  const float parkedAfter = RunUntil([&] { return Parked(car); });
  EXPECT_NEAR(parkedAfter, 2.75f, 4.0f * kFrame);  // 1 s leg, 0.25 s turn, 1.5 s back in
  EXPECT_EQ(car.carLot().index(), 0);
  EXPECT_TRUE(Stage().carLots[0].isFull);
  EXPECT_NEAR(glm::distance(car.transform().position(), Vec3(0.0f)), 0.0f, 1e-4f);
}

// One lot, three cars: each later car comes at least 3 s after the one before, and only once the
// lot has been freed. Over a few seeds, since the waits are random.
class OneLotThreeTargets : public CarStageControllerTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(OneLotThreeTargets, EachLaterCarIsCreatedAfterTheLotWasFreed) {
  LevelLayout layout;
  layout.volts = {6, 6, 6};
  Build(layout, GetParam());
  CableEndPoint& plug = cabletest::MakePlug(scene, "plug", {40.0f, 0.0f, 40.0f}, 6);
  Frame();
  StartGameplay();
  EXPECT_EQ(Stage().currentCarCount, 1);  // the first car at once
  std::vector<float> created{0.0f};
  std::vector<float> freed;
  float now = 0.0f;
  bool wasFull = true;
  while (Stage().finishedCarCount < 3 && now < 120.0f) {
    Frame();
    now += kFrame;
    Track();
    CarStageController& stage = Stage();
    if (static_cast<int>(created.size()) < stage.currentCarCount) created.push_back(now);
    if (wasFull && !stage.carLots[0].isFull) freed.push_back(now);
    wasFull = stage.carLots[0].isFull;
    for (CarController* car : Cars())
      if (Parked(*car) && car->attachPoint->isEmpty && !plug.isAttached && plug.collider->enabled())
        PlugInto(plug, *car);
  }
  ASSERT_EQ(created.size(), 3u);
  ASSERT_GE(freed.size(), 2u);
  for (size_t i = 1; i < created.size(); ++i) {
    EXPECT_GE(created[i] - created[i - 1], 3.0f - 1e-3f);
    EXPECT_GT(created[i], freed[i - 1]);
  }
  EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, OneLotThreeTargets, ::testing::Values(1u, 2u, 3u));

// Three cars, two lots: the middle car is never plugged and times out last; its report still
// completes the count. The saved level advances at once, the success state 2 s later.
TEST_F(CarStageControllerTest, ChargedAndTimedOutCarsCountAlikeTowardsTheWin) {
  LevelLayout layout;
  layout.lots = {{{0.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}};
  layout.volts = {6, 5, 6};
  Build(layout);
  CableEndPoint& plug = cabletest::MakePlug(scene, "plug", {40.0f, 0.0f, 40.0f}, 6);
  Frame();
  StartGameplay();
  EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
  RunUntil(
      [&] {
        Track();
        for (CarController* car : Cars())
          if (car->requiredVolt == 6 && Parked(*car) && car->attachPoint->isEmpty && !plug.isAttached &&
              plug.collider->enabled())
            PlugInto(plug, *car);
        return Stage().finishedCarCount == 3;
      },
      90.0f);
  EXPECT_EQ(reports, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(SavedLevel(), 2);  // advanced in the frame of the last report
  EXPECT_FALSE(gameplay->IsActive());
  Seconds(1.95f);
  EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
  Seconds(0.1f);
  EXPECT_EQ(manager->CurrentGameState(), GameState::FinishSuccess);
  Seconds(3.0f);
  EXPECT_TRUE(Cars().empty());  // every car reached its finish point and is gone
  EXPECT_EQ(Stage().finishedCarCount, 3);
  EXPECT_EQ(SavedLevel(), 2);
}

// A target naming its own template always yields that car; the others draw from carTemplates.
TEST_F(CarStageControllerTest, AnAuthoredTargetCarIsTheCarMadeForThatTarget) {
  LevelLayout layout;
  layout.lots = {{{0.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}, {{20.0f, 0.0f, 0.0f}}};
  layout.volts = {6, 5, 6};
  Build(layout);
  CarController& bus = MakeCarTemplate(scene, materials);
  bus.gameObject().name = "Bus";
  Stage().targetVolts[1].targetCar = &bus;
  StartGameplay();
  std::vector<std::string> made;
  RunUntil(
      [&] {
        for (CarController* car : Cars()) {
          if (std::find(seen.begin(), seen.end(), car) != seen.end()) continue;
          seen.emplace_back(car);
          made.push_back(car->gameObject().name + " " + std::to_string(car->requiredVolt));
        }
        return made.size() == 3;
      },
      20.0f);
  EXPECT_EQ(made, (std::vector<std::string>{"Car 6", "Bus 5", "Car 6"}));
}

TEST_F(CarStageControllerTest, AnEmptyTargetListMakesNoCarAndNeverFinishes) {
  LevelLayout layout;
  layout.volts = {};
  Build(layout);
  StartGameplay();
  Seconds(30.0f);
  EXPECT_TRUE(Cars().empty());
  EXPECT_EQ(Stage().totalCar, 0);
  EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
  EXPECT_EQ(SavedLevel(), 1);
}

// Only the report that makes the count equal to the total wins: one more does not finish the
// gameplay again, so the saved level advances once.
TEST_F(CarStageControllerTest, ReportsBeyondTheTotalDoNotFinishAgain) {
  Build({});
  StartGameplay();
  engine::Haptics::Reset();
  Stage().UpdateCarCount(true);
  EXPECT_EQ(SavedLevel(), 2);
  Stage().UpdateCarCount(false);
  Stage().UpdateCarCount(true);
  EXPECT_EQ(Stage().finishedCarCount, 3);
  EXPECT_EQ(SavedLevel(), 2);
  Seconds(2.1f);
  EXPECT_EQ(manager->CurrentGameState(), GameState::FinishSuccess);
  EXPECT_EQ(engine::Haptics::Recorded().size(), 1u);
}
