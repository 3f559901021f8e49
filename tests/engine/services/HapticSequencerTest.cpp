#include "engine/services/HapticSequencer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Haptics.h"

using namespace engine;

namespace {

struct Step {
  double now;
  bool starts;
  float strength;
  float seconds;
};

TEST(HapticSequencerTest, PulsesStartWhenDueAndLateFramesSkipWhatPassed) {
  // Success: 0.04 s at 0.5, 0.06 s pause, 0.08 s at 1.
  HapticSequencer s;
  s.Start(Haptics::SuccessPattern(), 10.0);
  const std::vector<Step> steps = {
      {10.000, true, 0.5f, 0.04f},                                // the first pulse at once
      {10.016, false, 0.0f, 0.0f},                                // still running
      {10.045, true, 0.0f, 0.055f},                               // the pause, shortened by the late frame
      {10.110, true, 1.0f, 0.07f},  {10.200, false, 0.0f, 0.0f},  // done
  };
  for (const Step& step : steps) {
    HapticPattern::Pulse pulse;
    EXPECT_EQ(s.Next(step.now, pulse), step.starts) << step.now;
    if (!step.starts) continue;
    EXPECT_FLOAT_EQ(pulse.strength, step.strength) << step.now;
    EXPECT_NEAR(pulse.seconds, step.seconds, 1e-5) << step.now;
  }
  EXPECT_FALSE(s.IsPlaying(10.2));

  // A frame that comes after two whole pulses goes straight to the one under way.
  s.Start(Haptics::FailurePattern(), 0.0);  // 0.12 on, 0.08 off, 0.12 on, 0.08 off, 0.2 on
  HapticPattern::Pulse pulse;
  ASSERT_TRUE(s.Next(0.0, pulse));
  ASSERT_TRUE(s.Next(0.25, pulse));
  EXPECT_FLOAT_EQ(pulse.strength, 1.0f);
  EXPECT_NEAR(pulse.seconds, 0.07f, 1e-5);
  s.Stop();
  EXPECT_FALSE(s.Next(0.5, pulse));
}

}  // namespace
