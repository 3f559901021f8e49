// One car: the drive in, the countdown, charging with pauses, over-voltage, colour levels, and
// what happens to its pending work when the level goes away or the level is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CarTestLevel.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

using namespace cartest;

namespace {

constexpr float kSlack = 3.0f * kFrame;  // a timed step lands within a few frames of its time

class CarControllerTest : public CarLevelTest {
 protected:
  std::vector<bool> reports;

  // Starts gameplay and drives the first car into its lot; returns it.
  CarController& ParkFirstCar() {
    StartGameplay();
    CarController* car = Cars().at(0);
    car->OnChargeFinished.Subscribe([this](bool charged) { reports.push_back(charged); });
    RunUntil([&] { return Parked(*car); });
    return *car;
  }
  CableEndPoint& Plug(int volt) {
    CableEndPoint& plug =
        cabletest::MakePlug(scene, "plug " + std::to_string(volt), {40.0f, 0.0f, 40.0f}, volt);
    Frame();
    return plug;
  }
  void PlugIn(CableEndPoint& plug, const CarController& car) {
    PlugInto(plug, car);
    Frame();  // the contact is seen in this frame's physics pass
    ASSERT_EQ(car.attachPoint->cableEndPoint.Get(), &plug);
  }
};

struct LegCase {
  const char* name;
  float lotYaw;
  Vec3 spawn;
  Vec3 firstAxis;
  float legSeconds;
};

class FirstLeg : public CarControllerTest, public ::testing::WithParamInterface<LegCase> {};

}  // namespace

// The first leg runs along world X when the lot's forward has z > 0, else along world Z; the car
// then turns away from the lot for 0.25 s and backs in over 1.5 s.
TEST_P(FirstLeg, RunsAlongTheWorldAxisTheLotsFacingPicks) {
  const LegCase& c = GetParam();
  LevelLayout layout;
  layout.lots = {{{0.0f, 0.0f, 0.0f}, c.lotYaw}};
  layout.spawn = c.spawn;
  Build(layout);
  StartGameplay();
  CarController& car = *Cars().at(0);
  Frame();  // the car's first frame: the leg starts
  float elapsed = kFrame;
  if (c.legSeconds > 0.0f) {
    Seconds(c.legSeconds * 0.5f);
    elapsed += c.legSeconds * 0.5f;
    const Vec3 moved = car.transform().position() - c.spawn;
    EXPECT_GT(glm::length(moved), 1.0f);
    EXPECT_NEAR(glm::length(moved - glm::dot(moved, c.firstAxis) * c.firstAxis), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(car.transform().forward(), glm::normalize(moved)), 1.0f,
                1e-4f);  // faces the leg's end
  }
  const float parked = elapsed + RunUntil([&] { return Parked(car); });
  EXPECT_NEAR(parked, c.legSeconds + 1.75f, kSlack);
  EXPECT_NEAR(glm::distance(car.transform().position(), Vec3(0.0f)), 0.0f, 1e-4f);
  // Backed in: it faces away from the lot, towards where the leg ended.
  const Vec3 legEnd = c.spawn + glm::dot(-c.spawn, c.firstAxis) * c.firstAxis;
  EXPECT_NEAR(glm::dot(car.transform().forward(), glm::normalize(legEnd)), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Lots, FirstLeg,
    ::testing::Values(LegCase{"FacingPlusZ", 0.0f, {-12.0f, 0.0f, -6.0f}, {1.0f, 0.0f, 0.0f}, 1.0f},
                      LegCase{"FacingX", 90.0f, {-12.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 1.0f}, 0.5f},
                      LegCase{"FacingMinusZ", 180.0f, {-12.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 1.0f}, 0.5f},
                      LegCase{"AlreadyLevel", 0.0f, {0.0f, 0.0f, -6.0f}, {1.0f, 0.0f, 0.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, CountdownDrainsThroughTheGradientAndTheCarLeavesUncharged) {
  Build({});
  CarController& car = ParkFirstCar();
  EXPECT_EQ(car.voltText->text, "6");
  EXPECT_FALSE(car.colorPicker->gameObject().activeSelf());  // a plain level shows no swatch
  EXPECT_EQ(car.renderer->sharedMaterial(), materials.body);
  Seconds(8.0f);
  const float e = car.timer->fillAmount;
  EXPECT_GT(e, 0.0f);
  EXPECT_LT(e, 1.0f);
  const engine::Rgba expected = car.gradient.Evaluate(e);
  EXPECT_NEAR(car.timer->color.r, expected.r, 1e-5f);
  EXPECT_NEAR(car.timer->color.g, expected.g, 1e-5f);
  const float left = RunUntil([&] { return car.HasLeft(); }, 30.0f) + 8.0f;
  EXPECT_GE(left, 20.0f - kSlack);
  EXPECT_LE(left, 25.0f + kSlack);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_TRUE(car.canvas->activeSelf());  // a car that gave up keeps showing its empty countdown
  EXPECT_FALSE(Stage().carLots[0].isFull);
}

// Three seconds of charge, the plug pulled, a long wait with no countdown, and an exact plug
// again: the charge completes one second later.
TEST_F(CarControllerTest, PulledPlugPausesTheChargeAndAnExactPlugResumesIt) {
  Build({});
  CarController& car = ParkFirstCar();
  CableEndPoint& plug = Plug(6);
  PlugIn(plug, car);
  EXPECT_FALSE(car.timer->enabled());  // the countdown is no longer drawn
  Seconds(3.0f);
  EXPECT_NEAR(car.timeElapsed, 3.0f, kSlack);
  EXPECT_NEAR(car.chargeDisplay->localScale().x, 2.0f, 1e-4f);
  plug.RemoveAttachment();
  plug.ReleaseCable();
  Frame();
  const float paused = car.timeElapsed;
  Seconds(30.0f);  // longer than any countdown
  EXPECT_FALSE(car.HasLeft());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(car.timeElapsed, paused);
  EXPECT_NEAR(car.chargeDisplay->localScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(Stage().carLots[0].isFull);

  PlugIn(plug, car);
  const float rest = RunUntil([&] { return car.HasLeft(); }, 5.0f) + kFrame;
  EXPECT_NEAR(rest, 4.0f - paused, kSlack);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FALSE(car.canvas->activeSelf());
  EXPECT_LT(car.fillRender->sharedMaterial()->GetFloat("_VClip"), 0.01f);
  EXPECT_NE(car.fillRender->sharedMaterial(), materials.indicator);  // the car's own copy
  EXPECT_FALSE(plug.isAttached);                                     // handed back
  EXPECT_EQ(SavedLevel(), 2);
  const float gone = RunUntil([&] { return Cars().empty(); }, 5.0f);
  EXPECT_NEAR(gone, 1.75f, kSlack);  // already level with the finish: turn, then 1.5 s to it
}

// A box re-sending the same voltage during the charge starts no second routine.
TEST_F(CarControllerTest, ExactVoltageResentWhileChargingFinishesOnceOnTime) {
  Build({});
  CarController& car = ParkFirstCar();
  CableEndPoint& plug = Plug(6);
  PlugIn(plug, car);
  const float done = RunUntil(
      [&] {
        if (engine::Time::FrameCount() % 10 == 0) plug.UpdateVolt(6);
        return car.HasLeft();
      },
      6.0f);
  EXPECT_NEAR(done, 4.0f, kSlack);
  Seconds(1.0f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(Stage().finishedCarCount, 1);
}

struct OverVoltCase {
  const char* name;
  bool isCarDestroyed;
  int followUp;  // the plug's voltage one second after it came in at 9 V
  bool explodes;
  std::vector<bool> reports;
};

class OverVolt : public CarControllerTest, public ::testing::WithParamInterface<OverVoltCase> {};

TEST_P(OverVolt, StillWrongTwoSecondsLaterExplodesInLevelsThatSaySo) {
  const OverVoltCase& c = GetParam();
  LevelLayout layout;
  layout.isCarDestroyed = c.isCarDestroyed;
  Build(layout);
  CarController& car = ParkFirstCar();
  const engine::Rgba templateGlow = materials.body->GetColor("_EmissionColor");
  CableEndPoint& plug = Plug(9);
  PlugIn(plug, car);
  // The warning on the car while the check is pending: shown with its fuse burning down, and the
  // body flashing on a material of its own (the template's stays as it was).
  Seconds(0.5f);
  EXPECT_EQ(car.IsOverVolted(), c.isCarDestroyed);
  EXPECT_EQ(car.overVoltWarning->activeSelf(), c.isCarDestroyed);
  if (c.isCarDestroyed) {
    EXPECT_NEAR(car.SecondsToExplosion(), 1.5f, kSlack);
    EXPECT_NEAR(car.overVoltFuse->fillAmount, 0.75f, kSlack);
    EXPECT_NE(car.renderer->sharedMaterial(), materials.body);
  }
  EXPECT_EQ(materials.body->GetColor("_EmissionColor"), templateGlow);
  Seconds(0.5f);
  plug.UpdateVolt(c.followUp);
  Frame();
  // Made exact, the danger is over; lowered, the car still explodes and keeps warning.
  EXPECT_EQ(car.overVoltWarning->activeSelf(), c.explodes);
  Seconds(1.0f + kSlack - kFrame);
  EXPECT_FALSE(car.IsOverVolted());
  EXPECT_FALSE(car.overVoltWarning->activeSelf());
  EXPECT_EQ(car.explode->isPlaying(), c.explodes);
  EXPECT_EQ(car.renderer->sharedMaterial(), c.explodes ? materials.burn : materials.body);
  if (c.explodes) {
    EXPECT_FALSE(gameplay->IsActive());
    Seconds(1.0f);
    EXPECT_EQ(manager->CurrentGameState(), GameState::FinishFail);
    EXPECT_EQ(SavedLevel(), 1);
  } else {
    RunUntil([&] { return manager->CurrentGameState() == GameState::FinishSuccess; }, 30.0f);
    EXPECT_EQ(SavedLevel(), 2);
  }
  EXPECT_EQ(reports, c.reports);
}

INSTANTIATE_TEST_SUITE_P(Plugs, OverVolt,
                         ::testing::Values(OverVoltCase{"CorrectedToExact", true, 6, false, {true}},
                                           OverVoltCase{"Lowered", true, 4, true, {}},
                                           OverVoltCase{
                                               "HighWhereCarsDoNotExplode", false, 9, false, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
  const char* name;
  LevelManager::LevelType levelType;
  bool swatch;
  bool fills;
};

class ColourLevel : public CarControllerTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourLevel, ShowsTheSwatchAndFillsTheBodyWhileCharging) {
  const ColourCase& c = GetParam();
  LevelLayout layout;
  layout.levelType = c.levelType;
  Build(layout);
  CarController& car = ParkFirstCar();
  EXPECT_EQ(car.levelType(), c.levelType);
  EXPECT_EQ(car.colorPicker->gameObject().activeSelf(), c.swatch);
  if (c.swatch) {
    EXPECT_EQ(car.colorPicker->color, manager->voltColor.at(6));
    // Its letters are those of the mix that makes the colour, white on this dark blue.
    EXPECT_EQ(car.swatchLabel->text, "R+B");
    EXPECT_EQ(car.swatchLabel->color, engine::Rgba(1.0f, 1.0f, 1.0f, 1.0f));
  }
  if (!c.fills) {
    EXPECT_EQ(car.renderer->sharedMaterial(), materials.body);
    return;
  }
  const auto& own = car.fillMaterialInstance();
  ASSERT_TRUE(own);
  EXPECT_EQ(car.renderer->sharedMaterial(), own);
  EXPECT_NE(own, materials.fill);  // a copy private to this car
  EXPECT_FLOAT_EQ(own->GetFloat("_Cutoff"), car.cutOffStart);
  CableEndPoint& plug = Plug(6);
  PlugIn(plug, car);
  Seconds(2.0f);
  EXPECT_NEAR(own->GetFloat("_Cutoff"), 0.5f * (car.cutOffStart + car.cutOffEnd), 0.02f);  // linear
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(own->GetFloat("_Cutoff"), car.cutOffEnd);
  EXPECT_FALSE(materials.fill->HasProperty("_Cutoff"));  // the shared asset is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ColourLevel,
    ::testing::Values(ColourCase{"Default", LevelManager::LevelType::Default, false, false},
                      ColourCase{"ColorMix", LevelManager::LevelType::ColorMix, true, false},
                      ColourCase{"ColorFill", LevelManager::LevelType::ColorFill, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Back to the menu in the middle of a charge, with an explosion check still pending: the level
// is destroyed and rebuilt, and nothing of the old car runs afterwards.
TEST_F(CarControllerTest, NothingRunsAfterTheLevelIsDestroyedMidCharge) {
  LevelLayout layout;
  layout.levelType = LevelManager::LevelType::ColorFill;
  layout.isCarDestroyed = true;
  Build(layout);
  CarController& car = ParkFirstCar();
  CableEndPoint& plug = Plug(9);
  PlugIn(plug, car);
  Seconds(1.0f);
  plug.UpdateVolt(6);  // charging, fill running, the over-volt check due in a second
  Seconds(0.5f);
  int finishes = 0;
  gameplay->OnGameplayFinished.Subscribe([&finishes](bool) { ++finishes; });
  engine::Log::Capture log;
  manager->ReturnMenu();
  Seconds(30.0f);
  EXPECT_TRUE(Cars().empty());
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
  EXPECT_EQ(SavedLevel(), 1);
  EXPECT_EQ(Stage().finishedCarCount, 0);  // the rebuilt level
  for (const engine::LogEntry& entry : log.Entries())
    EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

// A burned car must never report: otherwise, once every other car has left, its expired
// countdown would complete the count and turn the failure screen into a win.
TEST_F(CarControllerTest, LostLevelStaysLostWhileTheOtherCarsLeave) {
  LevelLayout layout;
  layout.isCarDestroyed = true;
  layout.lots = {{{0.0f, 0.0f, 0.0f}}, {{10.0f, 0.0f, 0.0f}}};
  layout.volts = {6, 6};
  Build(layout);
  CarController& burned = ParkFirstCar();
  CableEndPoint& plug = Plug(9);
  PlugIn(plug, burned);
  Seconds(3.0f + kSlack);
  ASSERT_TRUE(burned.IsBurned());
  ASSERT_EQ(manager->CurrentGameState(), GameState::FinishFail);
  std::vector<bool> results;
  gameplay->OnGameplayFinished.Subscribe([&results](bool success) { results.push_back(success); });

  Seconds(40.0f);  // the other car times out and leaves; the burned car's countdown is long over
  EXPECT_EQ(Stage().currentCarCount, 2);
  EXPECT_EQ(Stage().finishedCarCount, 1);
  ASSERT_EQ(Cars().size(), 1u);
  EXPECT_EQ(Cars()[0], &burned);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(manager->CurrentGameState(), GameState::FinishFail);
  EXPECT_EQ(SavedLevel(), 1);
}
