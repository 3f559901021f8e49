#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the rumble motor: remembers what it was told.
class RecordingBackend : public HapticsBackend {
 public:
  void Play(const HapticPattern& pattern) override { played.push_back(pattern.name); }
  void Stop() override { ++stops; }
  std::vector<std::string> played;
  int stops = 0;
};

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::Reset();
    Haptics::SetBackend(backend);
  }
  void TearDown() override { Haptics::Reset(); }
  std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
};

std::vector<std::pair<std::string, bool>> RecordedSoFar() {
  std::vector<std::pair<std::string, bool>> out;
  for (const Haptics::Played& played : Haptics::Recorded())
    out.emplace_back(played.pattern.name, played.suppressed);
  return out;
}

TEST_F(HapticsTest, DisablingSuppressesPatternsButRecordsThem) {
  const HapticPattern tap{"Tap", {{0.02f, 0.3f}}};
  EXPECT_TRUE(Haptics::IsEnabled());
  Haptics::PlaySuccess();
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::IsEnabled());
  Haptics::PlayFailure();
  Haptics::Play(tap);
  Haptics::SetEnabled(false);  // already off: nothing more to stop
  Haptics::SetEnabled(true);
  Haptics::Play(tap);
  Haptics::PlayFailure();

  EXPECT_EQ(RecordedSoFar(),
            (std::vector<std::pair<std::string, bool>>{
                {"Success", false}, {"Failure", true}, {"Tap", true}, {"Tap", false}, {"Failure", false}}));
  EXPECT_EQ(backend->played, (std::vector<std::string>{"Success", "Tap", "Failure"}));
  EXPECT_EQ(backend->stops, 1);
  EXPECT_FLOAT_EQ(Haptics::Recorded()[2].pattern.Duration(), 0.02f);

  Haptics::ClearRecorded();
  EXPECT_TRUE(Haptics::Recorded().empty());
}

TEST_F(HapticsTest, SuccessAndFailureAreDistinctPlayablePatterns) {
  for (const HapticPattern* pattern : {&Haptics::SuccessPattern(), &Haptics::FailurePattern()}) {
    EXPECT_GT(pattern->Duration(), 0.0f) << pattern->name;
    EXPECT_LT(pattern->Duration(), 1.0f) << pattern->name;
    for (const HapticPattern::Pulse& pulse : pattern->pulses) {
      EXPECT_GT(pulse.seconds, 0.0f) << pattern->name;
      EXPECT_GE(pulse.strength, 0.0f) << pattern->name;
      EXPECT_LE(pulse.strength, 1.0f) << pattern->name;
    }
  }
  EXPECT_EQ(Haptics::SuccessPattern().name, "Success");
  EXPECT_EQ(Haptics::FailurePattern().name, "Failure");
  EXPECT_GT(Haptics::FailurePattern().Duration(), Haptics::SuccessPattern().Duration());
}

TEST_F(HapticsTest, WithoutABackendPatternsAreOnlyRecorded) {
  Haptics::SetBackend(nullptr);
  Haptics::PlaySuccess();
  Haptics::SetEnabled(false);
  Haptics::PlayFailure();
  EXPECT_EQ(RecordedSoFar(),
            (std::vector<std::pair<std::string, bool>>{{"Success", false}, {"Failure", true}}));
  EXPECT_TRUE(backend->played.empty());
}

TEST_F(HapticsTest, TheRecordingKeepsTheMostRecentRequests) {
  const size_t extra = 10;
  for (size_t i = 0; i < Haptics::maxRecorded + extra; ++i) Haptics::Play({"P" + std::to_string(i), {}});
  ASSERT_EQ(Haptics::Recorded().size(), Haptics::maxRecorded);
  EXPECT_EQ(Haptics::Recorded().front().pattern.name, "P" + std::to_string(extra));
  EXPECT_EQ(Haptics::Recorded().back().pattern.name, "P" + std::to_string(Haptics::maxRecorded + extra - 1));
  EXPECT_EQ(backend->played.size(), Haptics::maxRecorded + extra);
}

}  // namespace
