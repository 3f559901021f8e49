#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(1, 4);  // 1, 2 or 3; never 4
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 3;
    const float f = Random::Range(20.0f, 25.0f);
    ASSERT_GE(f, 20.0f);
    ASSERT_LE(f, 25.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);  // an empty range gives its start
}

// The generator is PCG32 exactly: its published reference output for seed 42, sequence 54. A
// level built from a seed on another platform draws the same numbers.
TEST(RandomTest, AStreamIsPcg32AndLeavesTheSharedSourceAlone) {
  RandomStream reference(42u, 54u);
  for (const uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(reference.NextUInt(), expected);

  Random::InitState(7);
  const int shared = Random::Range(0, 1 << 30);
  Random::InitState(7);
  RandomStream a(99);
  RandomStream b(99);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(-3, 1000), b.Range(-3, 1000));
  EXPECT_EQ(Random::Range(0, 1 << 30), shared);  // the streams drew nothing from it
  for (int i = 0; i < 1000; ++i) {
    const int v = a.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
  EXPECT_EQ(a.Range(9, 2), 9);
}

TEST(LogTest, CaptureSeesLinesAndFormatFillsPlaceholders) {
  Log::Capture capture;
  Log::Warning(Format("Invalid level id: {0}", {"12"}));
  EXPECT_TRUE(capture.Contains("Invalid level id: 12"));
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(Format("{1}-{0}-{2}", {"a", "b"}), "b-a-{2}");
  EXPECT_EQ(ToString(2.5f), "2.5");
}
