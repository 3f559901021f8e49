#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "examples/accuracy/AccuracyDemo.h"
#include "examples/minigame/MiniGameDemo.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// The lines of `log` that contain `fragment`, in order, joined with '\n'.
std::string Lines(const std::string& log, const std::string& fragment) {
  std::istringstream in(log);
  std::string line;
  std::string picked;
  while (std::getline(in, line))
    if (line.find(fragment) != std::string::npos) picked += line + "\n";
  return picked;
}

}  // namespace

TEST(DemosTest, TheAccuracyDemosScriptedTapsScoreThreeTwoAndOne) {
  std::ostringstream out;
  {
    engine::Scene scene;
    EXPECT_EQ(Demos::RunAccuracyDemo(scene, out), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);  // the last stop has been restored
  }
  const std::string log = out.str();
  EXPECT_EQ(Lines(log, "] result"),
            "[frame 32] result 3 (perfect), needle 0 degrees from upright\n"
            "[frame 143] result 2 (good), needle 20 degrees from upright\n"
            "[frame 239] result 1 (miss), needle 50 degrees from upright\n")
      << log;
  EXPECT_NE(log.find("[frame 92] time scale 1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("3 results"), std::string::npos) << log;
}

TEST(DemosTest, TheMiniGameDemoWinsTheFirstGameAndLosesTheSecond) {
  std::ostringstream out;
  {
    engine::Scene scene;
    EXPECT_EQ(Demos::RunMiniGameDemo(scene, out), 0);
  }
  // What the game logged, in order, without the frame tags and the scripted taps.
  std::istringstream in(out.str());
  std::string line;
  std::string events;
  while (std::getline(in, line)) {
    if (line.find("tap at") != std::string::npos) continue;
    const size_t tag = line.find("] ");
    events += (line[0] == '[' && tag != std::string::npos ? line.substr(tag + 2) : line) + "\n";
  }
  EXPECT_EQ(events,
            "mini-game 1 created (TapMiniGame)\n"
            "started: tap 3 times in 4 s, from the first tap\n"
            "tap 1 of 3\ntap 2 of 3\ntap 3 of 3\n"
            "completed\n"
            "mini-game 2 created (TapMiniGame)\n"
            "started: tap 3 times in 4 s, from the first tap\n"
            "tap 1 of 3\n"
            "failed: out of time\n"
            "mini-game demo: 420 frames, 1 completed, 1 failed\n")
      << out.str();
  EXPECT_NE(out.str().find("[frame 60] completed"), std::string::npos) << out.str();
  // The second game's clock starts with its tap at frame 150: 4 s later it is out of time.
  EXPECT_NE(out.str().find("[frame 390] failed: out of time"), std::string::npos) << out.str();
}
