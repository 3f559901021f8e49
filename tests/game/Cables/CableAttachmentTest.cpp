// Combiner boxes: the five operations, the 0.6 s switch-on, pass-through, removal and colours.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CableTestScene.h"
#include "engine/core/Log.h"

using namespace cabletest;
using engine::Rgba;
using engine::Vec3;
using Op = CableAttachment::OperationType;

namespace {

std::string Describe(const Rgba& c) {
  return "(" + engine::ToString(c.r) + ", " + engine::ToString(c.g) + ", " + engine::ToString(c.b) + ", " +
         engine::ToString(c.a) + ")";
}

// What the box's listeners hear, with the label and body as they are at that moment. A log must
// outlive the box it watches.
struct BoxLog {
  std::vector<std::string> lines;
  void Watch(const TestBox& t) {
    t.output->onVoltChanged.Subscribe([this](int v) { lines.push_back("output " + std::to_string(v)); });
    t.box->onVoltChanged.Subscribe([this, label = t.label, body = t.body](int v) {
      lines.push_back("box " + std::to_string(v) + " label=" + label->text +
                      " body=" + body->sharedMaterial()->name);
    });
  }
};

class CableAttachmentTest : public ::testing::Test {
 protected:
  MemoryStore store;
  engine::Scene scene;
  GameManager& tables = MakeColorTables(scene);
};

struct OperationCase {
  Op op;
  int volt0;
  int volt1;
  ColorType color0;
  ColorType color1;
  int expected;
  Rgba mixed;  // colour operations only
};

}  // namespace

TEST_F(CableAttachmentTest, BothInputsGiveTheOperationsResultOnlyAfterSixTenthsOfASecond) {
  std::deque<BoxLog> logs;
  const OperationCase cases[] = {
      {Op::Additive, 3, 4, ColorType::Red, ColorType::Blue, 7, {}},
      {Op::Multiplier, 3, 4, ColorType::Red, ColorType::Blue, 12, {}},
      {Op::Remove, 3, 4, ColorType::Red, ColorType::Blue, 1, {}},
      {Op::Remove, 4, 3, ColorType::Red, ColorType::Blue, 0, {}},
      {Op::Remove, 0, 150, ColorType::Red, ColorType::Blue, 100, {}},
      {Op::ColorMix, 3, 4, ColorType::Red, ColorType::Blue, 12, kPurple},
      {Op::ColorFill, 3, 4, ColorType::Blue, ColorType::Red, 12, kPurple},          // found on the second try
      {Op::ColorMix, 3, 4, ColorType::Blue, ColorType::Yellow, 12, Rgba::Clear()},  // in neither order
  };
  float x = 0.0f;
  for (const OperationCase& c : cases) {
    const std::string name = std::string(engine::EnumToString(c.op)) + " " + std::to_string(c.volt0) + "," +
                             std::to_string(c.volt1);
    SCOPED_TRACE(name);
    const TestBox t = MakeBox(scene, name, c.op, {x, 0.0f, 0.0f});
    CableEndPoint& first = MakePlug(scene, name + " a", {x, 0.0f, -5.0f}, c.volt0, c.color0);
    CableEndPoint& second = MakePlug(scene, name + " b", {x + 2.0f, 0.0f, -5.0f}, c.volt1, c.color1);
    x += 10.0f;
    EXPECT_EQ(t.body->sharedMaterial(), t.off);
    Frames(scene, 1);
    PlugInto(scene, first, *t.input0);
    PlugInto(scene, second, *t.input1);
    BoxLog& log = logs.emplace_back();
    log.Watch(t);
    const std::string labelBefore = t.label->text;
    const int outputBefore = t.output->volt;
    const Rgba colorBefore = t.ShownColor();

    Frames(scene, kCompletionFrames - 1);
    EXPECT_EQ(t.body->sharedMaterial(), t.off);
    EXPECT_EQ(t.label->text, labelBefore);
    EXPECT_EQ(t.output->volt, outputBefore);
    EXPECT_EQ(t.ShownColor(), colorBefore);
    EXPECT_TRUE(log.lines.empty());

    Frames(scene, 1);  // 0.6 s after the second claim
    const std::string result = std::to_string(c.expected);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"output " + result,
                                                   "box " + result + " label=" + result + " body=box on"}));
    EXPECT_EQ(t.box->outVolt, c.expected);
    EXPECT_EQ(t.output->volt, c.expected);
    if (c.op == Op::ColorMix || c.op == Op::ColorFill) {
      EXPECT_EQ(t.ShownColor(), c.mixed) << Describe(t.ShownColor());
      const Rgba glow = t.Glow();
      EXPECT_EQ(Rgba(glow.r, glow.g, glow.b, 1.0f),
                Rgba(c.mixed.r * 3.0f, c.mixed.g * 3.0f, c.mixed.b * 3.0f, 1.0f))
          << Describe(glow);
    } else {
      EXPECT_EQ(t.ShownColor(), kBoxStart);
    }
  }
}

TEST_F(CableAttachmentTest, OneInputPassesThroughAtOnceExceptInColourBoxesWhichOnlyTakeItsColour) {
  std::deque<BoxLog> logs;
  for (const Op op : {Op::Additive, Op::Remove, Op::Multiplier, Op::ColorMix, Op::ColorFill}) {
    const std::string name(engine::EnumToString(op));
    SCOPED_TRACE(name);
    const float x = 10.0f * static_cast<float>(op);
    const TestBox t = MakeBox(scene, name, op, {x, 0.0f, 0.0f}, 3);
    CableEndPoint& plug = MakePlug(scene, name + " plug", {x, 0.0f, -5.0f}, 5, ColorType::Blue);
    Frames(scene, 1);
    BoxLog& log = logs.emplace_back();
    log.Watch(t);
    PlugInto(scene, plug, *t.input1);  // the second input alone
    const bool colour = op == Op::ColorMix || op == Op::ColorFill;
    if (colour) {
      EXPECT_TRUE(log.lines.empty());
      EXPECT_EQ(t.output->volt, 3);
      EXPECT_EQ(t.label->text, "");
      EXPECT_EQ(t.ShownColor(), kBlue);
      EXPECT_EQ(t.Glow(), Rgba(0.0f, 0.0f, 3.0f, 1.5f));  // the plug's authored glow alpha 0.5, times 3
    } else {
      EXPECT_EQ(log.lines, (std::vector<std::string>{"output 5", "box 5 label=5 body=box off"}));
      EXPECT_EQ(t.ShownColor(), kBoxStart);
    }
    Frames(scene, kCompletionFrames + 1);
    EXPECT_EQ(t.body->sharedMaterial(), t.off);  // one input never switches the box on
  }
}

TEST_F(CableAttachmentTest, RemovalPassesTheRemainingInputThroughThenZero) {
  std::deque<BoxLog> logs;
  for (const Op op : {Op::Additive, Op::Remove, Op::Multiplier, Op::ColorMix, Op::ColorFill}) {
    const std::string name(engine::EnumToString(op));
    SCOPED_TRACE(name);
    const float x = 10.0f * static_cast<float>(op);
    const TestBox t = MakeBox(scene, name, op, {x, 0.0f, 0.0f});
    CableEndPoint& red = MakePlug(scene, name + " red", {x, 0.0f, -5.0f}, 3, ColorType::Red);
    CableEndPoint& blue = MakePlug(scene, name + " blue", {x + 2.0f, 0.0f, -5.0f}, 4, ColorType::Blue);
    Frames(scene, 1);
    PlugInto(scene, red, *t.input0);
    PlugInto(scene, blue, *t.input1);
    Frames(scene, kCompletionFrames);
    ASSERT_EQ(t.body->sharedMaterial(), t.on);
    const Rgba glowWhenComplete = t.Glow();
    BoxLog& log = logs.emplace_back();
    log.Watch(t);

    red.RemoveAttachment();
    red.transform().SetPosition({x, 0.0f, -5.0f});  // out of the volume, or it is claimed again
    EXPECT_EQ(t.box->currentAttachmentCount, 1);
    const bool colour = op == Op::ColorMix || op == Op::ColorFill;
    EXPECT_EQ(log.lines, (std::vector<std::string>{"output 4", "box 4 label=4 body=box off"}));
    EXPECT_EQ(t.ShownColor(), colour ? kBlue : kBoxStart);

    blue.RemoveAttachment();
    blue.transform().SetPosition({x + 2.0f, 0.0f, -5.0f});
    EXPECT_EQ(t.box->currentAttachmentCount, 0);
    EXPECT_EQ(log.lines.back(), "box 0 label=0 body=box off");
    EXPECT_EQ(t.output->volt, 0);
    EXPECT_EQ(t.ShownColor(), kBoxStart);
    if (colour) {
      EXPECT_EQ(Rgba(t.Glow().r, t.Glow().g, t.Glow().b, 1.0f), Rgba(0.0f, 0.0f, 3.0f, 1.0f));  // still blue
      EXPECT_NE(t.Glow(), glowWhenComplete);
    }
  }
}

// One input taken out while the box waits to switch on: the switch-on does not run on what is
// left, and a refilled box switches on 0.6 s after its own second claim, once.
TEST_F(CableAttachmentTest, InputEmptiedDuringTheWaitCancelsTheSwitchOn) {
  const TestBox t = MakeBox(scene, "box", Op::Additive, {0.0f, 0.0f, 0.0f});
  CableEndPoint& three = MakePlug(scene, "three", {0.0f, 0.0f, -5.0f}, 3);
  CableEndPoint& four = MakePlug(scene, "four", {2.0f, 0.0f, -5.0f}, 4);
  CableEndPoint& five = MakePlug(scene, "five", {-2.0f, 0.0f, -5.0f}, 5);
  Frames(scene, 1);
  PlugInto(scene, three, *t.input0);
  PlugInto(scene, four, *t.input1);
  BoxLog log;
  log.Watch(t);
  Frames(scene, 12);  // 0.2 s into the wait
  three.RemoveAttachment();
  three.transform().SetPosition({0.0f, 0.0f, -5.0f});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"output 4", "box 4 label=4 body=box off"}));

  Frames(scene, 5);
  PlugInto(scene, five, *t.input0);      // 0.3 s: refilled before the first wait ran out
  Frames(scene, kCompletionFrames - 1);  // past the first wait's end, short of the second's
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(t.body->sharedMaterial(), t.off);
  Frames(scene, 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"output 4", "box 4 label=4 body=box off", "output 9",
                                                 "box 9 label=9 body=box on"}));
  Frames(scene, kCompletionFrames);
  EXPECT_EQ(log.lines.size(), 4u);

  four.RemoveAttachment();  // and a box left with one input after its wait stays at that input
  four.transform().SetPosition({2.0f, 0.0f, -5.0f});
  Frames(scene, kCompletionFrames + 1);
  EXPECT_EQ(log.lines.back(), "box 5 label=5 body=box off");
}

// A box subscribes to its sockets only: a plug already in an input that changes its voltage is
// not heard until the box reads the inputs again at its own switch-on.
TEST_F(CableAttachmentTest, BoxOutputFeedsAnotherBoxWhichReadsItOnlyWhenItsOwnInputsChange) {
  const TestBox upstream = MakeBox(scene, "upstream", Op::Additive, {0.0f, 0.0f, 0.0f});
  const TestBox downstream = MakeBox(scene, "downstream", Op::Multiplier, {10.0f, 0.0f, 0.0f});
  CableEndPoint& three = MakePlug(scene, "three", {0.0f, 0.0f, -5.0f}, 3);
  CableEndPoint& four = MakePlug(scene, "four", {2.0f, 0.0f, -5.0f}, 4);
  CableEndPoint& two = MakePlug(scene, "two", {12.0f, 0.0f, -5.0f}, 2);
  Frames(scene, 1);
  PlugInto(scene, three, *upstream.input0);
  PlugInto(scene, *upstream.output, *downstream.input0);
  EXPECT_EQ(downstream.output->volt, 3);

  PlugInto(scene, four, *upstream.input1);
  Frames(scene, kCompletionFrames);
  EXPECT_EQ(upstream.output->volt, 7);
  EXPECT_EQ(downstream.output->volt, 3);
  EXPECT_EQ(downstream.label->text, "3");

  PlugInto(scene, two, *downstream.input1);
  Frames(scene, kCompletionFrames);
  EXPECT_EQ(downstream.output->volt, 14);
  EXPECT_EQ(downstream.label->text, "14");
}
