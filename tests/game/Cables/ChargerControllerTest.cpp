// Chargers: the difference between target and received voltage, logged on attach and on every
// relayed change, also when a box behind the plug switches on later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CableTestScene.h"
#include "engine/core/Log.h"

using namespace cabletest;
using Lines = std::vector<std::string>;

namespace {

class ChargerControllerTest : public ::testing::Test {
 protected:
  MemoryStore store;
  engine::Scene scene;
  engine::Log::Capture capture;
};

}  // namespace

TEST_F(ChargerControllerTest, LogsTargetMinusReceivedWhenTheyDiffer) {
  const struct {
    int received;
    Lines expected;
  } cases[] = {{3, {"2"}}, {8, {"-3"}}, {5, {}}};
  float x = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.received);
    ChargerController& charger = MakeCharger(scene, "charger", {x, 0.0f, 0.0f}, 5);
    CableEndPoint& plug = MakePlug(scene, "plug", {x, 0.0f, -5.0f}, c.received);
    x += 10.0f;
    Frames(scene, 1);
    EXPECT_EQ(charger.cableVoltText->text, "5");
    capture.Clear();
    PlugInto(scene, plug, *charger.attachPoint);
    EXPECT_EQ(InfoLines(capture), c.expected);
  }
}

TEST_F(ChargerControllerTest, HearsTheBoxBehindItsPlugAtEachChangeAndNotAfterTheRemoval) {
  MakeColorTables(scene);
  ChargerController& charger = MakeCharger(scene, "charger", {0.0f, 0.0f, 6.0f}, 5);
  const TestBox box = MakeBox(scene, "box", CableAttachment::OperationType::Additive, {0.0f, 0.0f, 0.0f}, 3);
  CableEndPoint& three = MakePlug(scene, "three", {-1.0f, 0.0f, -5.0f}, 3);
  CableEndPoint& four = MakePlug(scene, "four", {1.0f, 0.0f, -5.0f}, 4);
  Frames(scene, 1);
  PlugInto(scene, *box.output, *charger.attachPoint);  // the authored 3 V
  EXPECT_EQ(InfoLines(capture), (Lines{"2"}));
  PlugInto(scene, three, *box.input0);  // passed through at once
  EXPECT_EQ(InfoLines(capture), (Lines{"2", "2"}));
  PlugInto(scene, four, *box.input1);
  Frames(scene, kCompletionFrames - 1);
  EXPECT_EQ(InfoLines(capture).size(), 2u);
  Frames(scene, 1);  // the box switches on: 7 V
  EXPECT_EQ(InfoLines(capture), (Lines{"2", "2", "-2"}));
  three.RemoveAttachment();  // 4 V left
  EXPECT_EQ(InfoLines(capture), (Lines{"2", "2", "-2", "1"}));

  box.output->RemoveAttachment();
  four.RemoveAttachment();  // the box puts 0 on a plug no longer in the charger
  EXPECT_EQ(box.output->volt, 0);
  EXPECT_EQ(InfoLines(capture).size(), 4u);
}
