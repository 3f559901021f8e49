// A whole cable puzzle built in code as a level file would author it, played headless by moving
// plugs with tweens: two sources, an adding box, a colour box and a charger. Every claim, box
// output and charger line is stamped with its frame, and the run is checked against the rules:
// a claim answers at once, a box switches on exactly 36 frames (0.6 s) after its second claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CableTestScene.h"
#include "game/Cables/SourceController.h"
#include "game/Levels/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using namespace cabletest;
using engine::Rgba;
using engine::Vec3;
using Lines = std::vector<std::string>;

namespace {

std::string At(int frame, const std::string& what) {
  return std::to_string(frame) + ": " + what;
}

Rgba GlowColour(const CableEndPoint& plug) {
  const Rgba glow = plug._activeMat->GetColor("_EmissionColor");
  return {glow.r, glow.g, glow.b, 1.0f};
}

Rgba TimesThree(const Rgba& c) {
  return {c.r * 3.0f, c.g * 3.0f, c.b * 3.0f, 1.0f};
}

class CablePuzzleLevelTest : public ::testing::Test {
 protected:
  MemoryStore store;
  engine::Scene scene;
  engine::Log::Capture capture;
  Lines timeline;
  size_t logged = 0;

  SourceController& MakeSource(const std::string& name, int volt, const std::vector<CableEndPoint*>& plugs,
                               engine::Transform& parent) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent);
    go.SetActive(false);
    SourceController& source = go.AddComponent<SourceController>();
    source.sourceVolt = volt;
    for (CableEndPoint* plug : plugs) source.cableEndPoints.emplace_back(plug);
    source.sourceVoltText =
        &scene.CreateGameObject(name + " label", &go.transform()).AddComponent<engine::Text>();
    go.SetActive(true);
    return source;
  }

  void WatchSocket(AttachPoint& socket, const std::string& name) {
    socket.onAttached.Subscribe(
        [this, name] { timeline.push_back(At(engine::Time::FrameCount(), "claim " + name)); });
  }

  void WatchBox(const TestBox& box, const std::string& name) {
    box.box->onVoltChanged.Subscribe([this, name](int v) {
      timeline.push_back(At(engine::Time::FrameCount(), name + " " + std::to_string(v)));
    });
  }

  // Charger lines enter the timeline in the frame they were written.
  void TakeLogLines() {
    const Lines lines = InfoLines(capture);
    for (; logged < lines.size(); ++logged)
      timeline.push_back(At(engine::Time::FrameCount(), "log " + lines[logged]));
  }

  void Step() {
    Frames(scene, 1);
    TakeLogLines();
  }

  void RunTo(int frame) {
    while (engine::Time::FrameCount() < frame) Step();
  }

  // Moves the plug towards the socket as a finger would, and returns the frame of the claim.
  int Drive(CableEndPoint& plug, const AttachPoint& socket) {
    engine::Tween::Move(plug.transform(), socket.transform().position(), 0.25f).SetEase(engine::Ease::Linear);
    for (int i = 0; i < 15 && socket.cableEndPoint != &plug; ++i) Step();
    EXPECT_EQ(socket.cableEndPoint.Get(), &plug) << plug.name() << " never reached " << socket.name();
    return engine::Time::FrameCount();
  }
};

}  // namespace

TEST_F(CablePuzzleLevelTest, PlugsMovedIntoBoxesAndAChargerGiveVoltagesColoursAndLinesFrameByFrame) {
  // [Level]
  engine::GameObject& root = scene.CreateGameObject("Level");
  LevelManager& record = root.AddComponent<LevelManager>();
  record.levelType = LevelManager::LevelType::ColorMix;
  engine::Transform& level = root.transform();
  MakeColorTables(scene);
  CableEndPoint& red1 = MakePlug(scene, "red1", {-1.0f, 0.0f, -4.0f}, 1, ColorType::Red, &level);
  CableEndPoint& red2 = MakePlug(scene, "red2", {11.0f, 0.0f, -4.0f}, 1, ColorType::Red, &level);
  CableEndPoint& blue = MakePlug(scene, "blue", {1.0f, 0.0f, -4.0f}, 1, ColorType::Blue, &level);
  const SourceController& three = MakeSource("3 V", 3, {&red1, &red2}, level);
  MakeSource("4 V", 4, {&blue}, level);
  const TestBox add = MakeBox(scene, "add", CableAttachment::OperationType::Additive, {0.0f, 0.0f, 0.0f}, 0,
                              ColorType::Yellow, &level);
  const TestBox mix = MakeBox(scene, "mix", CableAttachment::OperationType::ColorMix, {10.0f, 0.0f, 0.0f}, 1,
                              ColorType::Red, &level);
  ChargerController& charger = MakeCharger(scene, "charger", {10.0f, 0.0f, 6.0f}, 20, &level);
  WatchSocket(*add.input0, "add.in0");
  WatchSocket(*add.input1, "add.in1");
  WatchSocket(*mix.input0, "mix.in0");
  WatchSocket(*mix.input1, "mix.in1");
  WatchSocket(*charger.attachPoint, "charger");
  WatchBox(add, "add");
  WatchBox(mix, "mix");
  EXPECT_EQ(three.sourceVoltText->text, "3");
  EXPECT_EQ(red2.volt, 3);
  EXPECT_EQ(blue.volt, 4);
  Step();
  EXPECT_EQ(charger.cableVoltText->text, "20");
  const auto blueIdle = blue._renderer->sharedMaterial();

  // 3 V into the adder alone: passed through at once.
  const int c1 = Drive(red1, *add.input0);
  EXPECT_EQ(add.label->text, "3");
  EXPECT_EQ(add.output->volt, 3);

  // 4 V beside it: the plug shows its active material 0.3 s later, the box switches on at 0.6 s.
  const int c2 = Drive(blue, *add.input1);
  RunTo(c2 + 17);
  EXPECT_EQ(blue._renderer->sharedMaterial(), blueIdle);
  Step();
  EXPECT_EQ(blue._renderer->sharedMaterial(), blue._activeMat);
  EXPECT_NE(blue._activeMat, blueIdle);
  RunTo(c2 + kCompletionFrames - 1);
  EXPECT_EQ(add.body->sharedMaterial(), add.off);
  EXPECT_EQ(add.label->text, "3");
  Step();
  EXPECT_EQ(add.body->sharedMaterial(), add.on);
  EXPECT_EQ(add.label->text, "7");

  // The adder's yellow output into the colour box: colour only, no voltage yet.
  const int c3 = Drive(*add.output, *mix.input0);
  EXPECT_EQ(mix.ShownColor(), kYellow);
  EXPECT_EQ(GlowColour(*mix.output), TimesThree(kYellow));
  EXPECT_EQ(mix.output->volt, 1);

  // The colour box's output into the charger, then 3 V red beside the yellow.
  const int c4 = Drive(*mix.output, *charger.attachPoint);
  const int c5 = Drive(red2, *mix.input1);
  RunTo(c5 + kCompletionFrames);
  EXPECT_EQ(mix.body->sharedMaterial(), mix.on);
  EXPECT_EQ(mix.label->text, "21");
  EXPECT_EQ(mix.ShownColor(), kOrange);  // (Yellow, Red) is stored as (Red, Yellow)
  EXPECT_EQ(mix.output->_renderer->sharedMaterial(), mix.output->_activeMat);
  EXPECT_EQ(GlowColour(*mix.output), TimesThree(kOrange));
  EXPECT_NEAR(
      glm::distance(mix.output->transform().position(), charger.attachPoint->connectPoint->position()), 0.0f,
      1e-4f);

  // The red plug pulled out and let go: the yellow one is passed through, the red goes home.
  red2.RemoveAttachment();
  red2.ReleaseCable();
  TakeLogLines();
  const int pulled = engine::Time::FrameCount();
  EXPECT_EQ(mix.ShownColor(), kYellow);
  EXPECT_EQ(mix.body->sharedMaterial(), mix.off);
  RunTo(pulled + 31);
  EXPECT_NEAR(glm::distance(red2.transform().position(), red2.startPos), 0.0f, 1e-4f);
  EXPECT_TRUE(mix.input1->isEmpty);

  EXPECT_EQ(timeline, (Lines{
                          At(c1, "add 3"),  // the box subscribed when it woke, before this log
                          At(c1, "claim add.in0"),
                          At(c2, "claim add.in1"),
                          At(c2 + kCompletionFrames, "add 7"),
                          At(c3, "claim mix.in0"),
                          At(c4, "claim charger"),
                          At(c4, "log 19"),
                          At(c5, "claim mix.in1"),
                          At(c5 + kCompletionFrames, "mix 21"),
                          At(c5 + kCompletionFrames, "log -1"),
                          At(pulled, "mix 7"),
                          At(pulled, "log 13"),
                      }));
}
