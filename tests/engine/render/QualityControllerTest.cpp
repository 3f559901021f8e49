#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <vector>

#include "engine/render/QualityController.h"

using namespace engine;

namespace {

// A machine as the controller sees it: what a frame costs at each step of the ladder, times a
// load factor that may change during the run, plus a long frame now and then.
struct Machine {
  const char* name;
  std::array<double, RenderQuality::kSteps> costMs;
  int frames;
  int loadFrom = -1;  // from this frame on, every frame costs `load` times as much
  int loadUntil = -1;
  double load = 1.0;
  int hitchEvery = 0;  // one frame of 100 ms every so many frames
  bool vsync = false;  // paced: a frame within budget takes the budget, one over it two
  // What the run must end at, how many changes it may take, and by when the last one happens.
  int finalStep;
  int maxChanges;
  int settledBy;
};

const Machine kMachines[] = {
    // A real GPU: the full picture, never a change, long frames now and then notwithstanding.
    {"fast GPU", {4, 3.5, 3, 2.5, 2, 2}, 3000, -1, -1, 1.0, 50, false, 0, 0, 0},
    {"fast GPU, vsync", {4, 3.5, 3, 2.5, 2, 2}, 3000, -1, -1, 1.0, 50, true, 0, 0, 0},
    // Two cores and llvmpipe: down to the first step within budget, in a few seconds, and there
    // until the first probe (after 1,800 frames).
    {"software GL", {30, 24, 22, 15, 9, 7}, 1800, -1, -1, 1.0, 0, false, 3, 3, 180},
    // The same with the probes: each one that fails waits longer, so it stays put in the end.
    {"software GL, probes", {30, 24, 22, 15, 9, 7}, 20000, -1, -1, 1.0, 0, false, 3, 15, 13000},
    // Paced by vsync, the steps within budget look alike (one period): it stops at the first.
    {"software GL, vsync", {30, 24, 22, 15, 9, 7}, 1800, -1, -1, 1.0, 0, true, 3, 3, 180},
    // A burst of load under vsync: down, and back up through probes once it is over.
    {"burst, vsync", {6, 5, 4.5, 4, 3, 3}, 7000, 300, 420, 8.0, 0, true, 0, 12, 6000},
    // Within budget but without the room to step up: stays where it starts.
    {"close to budget", {14, 9, 8, 6, 4, 3}, 3000, -1, -1, 1.0, 0, false, 0, 0, 0},
    // Slower than every step: down to the cheapest, two steps at a time while over twice the
    // budget, and no further.
    {"hopeless", {90, 80, 70, 60, 50, 40}, 1000, -1, -1, 1.0, 0, false, 5, 3, 100},
    // A burst of load (another program) on a fast machine: steps down, then back to full.
    {"burst", {6, 5, 4.5, 4, 3, 3}, 2000, 300, 420, 8.0, 0, false, 0, 12, 1500},
    // The load doubles for good: it steps further down and stays.
    {"heavier", {12, 9, 8, 6, 4, 3}, 2500, 1000, -1, 2.5, 0, false, 3, 3, 1100},
};

double Cost(const Machine& m, int frame, int step) {
  double ms = m.costMs[static_cast<size_t>(step)];
  if (frame >= m.loadFrom && m.loadFrom >= 0 && (m.loadUntil < 0 || frame < m.loadUntil)) ms *= m.load;
  if (m.hitchEvery > 0 && frame % m.hitchEvery == m.hitchEvery - 1) ms = 100.0;
  const double period = 1000.0 / 60.0;
  if (m.vsync) ms = ms <= period ? period : 2.0 * period;
  return ms;
}

}  // namespace

TEST(QualityController, SettlesOnTheStepEachMachineCanDraw) {
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.name);
    QualityController controller;
    int lastChange = 0;
    for (int frame = 0; frame < m.frames; ++frame)
      if (controller.AddFrame(Cost(m, frame, controller.step()))) lastChange = frame;
    EXPECT_EQ(controller.step(), m.finalStep);
    EXPECT_LE(controller.changes(), m.maxChanges);
    EXPECT_LE(lastChange, m.settledBy);
    EXPECT_EQ(controller.quality(), RenderQuality::Ladder()[static_cast<size_t>(m.finalStep)]);
  }
}

TEST(QualityController, AStepUpThatFailsWaitsTwiceAsLongEachTime) {
  // Step 1 has room to step up, but step 0 is over budget: each try goes straight back down.
  const std::array<double, RenderQuality::kSteps> cost = {20, 9, 8, 6, 4, 3};
  QualityController controller;
  std::vector<int> ups;
  int previous = controller.step();
  for (int frame = 0; frame < 40000; ++frame) {
    controller.AddFrame(cost[static_cast<size_t>(controller.step())]);
    if (controller.step() < previous) ups.push_back(frame);
    previous = controller.step();
  }
  EXPECT_EQ(controller.step(), 1);
  ASSERT_GE(ups.size(), 3u);
  EXPECT_LE(ups.size(), 7u);  // 600, 1200, 2400, 4800, 9600, 19200 frames apart at most
  for (size_t i = 2; i < ups.size(); ++i) EXPECT_GT(ups[i] - ups[i - 1], (ups[i - 1] - ups[i - 2]) * 3 / 2);
}

TEST(QualityController, JudgesWholeWindowsAfterTheSettlingFrames) {
  QualityController::Settings s;
  s.windowFrames = 10;
  s.settleFrames = 3;
  QualityController controller(s);
  // Three long frames right after the start are the new target's: not judged.
  const double times[] = {200, 200, 200, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  for (double t : times) EXPECT_FALSE(controller.AddFrame(t));
  // One long frame in ten is not the 90th percentile; two are.
  EXPECT_FALSE(controller.AddFrame(30));  // completes the window: 9 x 10 ms and one 30 ms
  EXPECT_EQ(controller.lastP90(), 10.0);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(controller.AddFrame(10));
  EXPECT_FALSE(controller.AddFrame(30));
  EXPECT_TRUE(controller.AddFrame(30));
  EXPECT_EQ(controller.lastP90(), 30.0);
  EXPECT_EQ(controller.step(), 1);
}

TEST(QualityController, NeverLeavesTheRangeItWasGiven) {
  QualityController::Settings s;
  s.lowestStep = 2;
  QualityController slow(s, 9);
  EXPECT_EQ(slow.step(), 2);
  for (int i = 0; i < 500; ++i) slow.AddFrame(100.0);
  EXPECT_EQ(slow.step(), 2);
  QualityController fast(s, -3);
  for (int i = 0; i < 500; ++i) fast.AddFrame(1.0);
  EXPECT_EQ(fast.step(), 0);
  EXPECT_EQ(fast.changes(), 0);
}

TEST(RenderQuality, ModesParseByName) {
  const struct {
    const char* text;
    bool ok;
    QualityMode mode;
  } cases[] = {{"full", true, QualityMode::Full},
               {"light", true, QualityMode::Light},
               {"auto", true, QualityMode::Auto},
               {"Full", false, QualityMode::Auto},
               {"", false, QualityMode::Auto}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QualityMode> mode = engine::EnumFromString<QualityMode>(c.text);
    EXPECT_EQ(mode.has_value(), c.ok);
    EXPECT_EQ(mode.value_or(QualityMode::Auto), c.mode);
    if (c.ok) {
      EXPECT_EQ(engine::EnumToString(*mode), c.text);
    }
  }
  // Each step is no dearer than the one before it.
  const auto& ladder = RenderQuality::Ladder();
  for (size_t i = 1; i < ladder.size(); ++i) {
    EXPECT_LE(ladder[i].msaaSamples, ladder[i - 1].msaaSamples);
    EXPECT_LE(ladder[i].shadowMapSize, ladder[i - 1].shadowMapSize);
    EXPECT_LE(ladder[i].resolutionScale, ladder[i - 1].resolutionScale);
    EXPECT_LE(ladder[i].shadowTaps, ladder[i - 1].shadowTaps);
    EXPECT_NE(ladder[i], ladder[i - 1]);
  }
}
