#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/OrderlyExit.h"
#include "engine/services/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/Cables/CableEndPoint.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

/// Runs `text` against `scene`; the runner's report goes to `report`.
bool Play(engine::Scene& scene, const std::string& text, std::string& report) {
  tools::Scenario scenario;
  std::string error;
  if (!tools::ParseScenario(text, "fields.scenario", scenario, error)) {
    report = error;
    return false;
  }
  std::ostringstream out;
  const bool passed = tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, out);
  report = out.str();
  return passed;
}

// Writes a key when it is destroyed, as the coin counter writes the amount on the way out.
class SavesOnExit : public engine::Component {
 protected:
  void OnDestroy() override { engine::KeyValueStore::Default().SetInt("Saved", 7); }
};

class LogsEveryFrame : public engine::Component {
 protected:
  void Update() override {
    engine::Log::Warning("Invalid level id: 4");
    engine::Log::Info("first line\nsecond line");
  }
};

struct MemoryStore {
  MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
  ~MemoryStore() { engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory()); }
};

// The frame count the runner reports: "... steps passed in N frames".
int FramesRun(const std::string& report) {
  const size_t at = report.find(" steps passed in ");
  return at == std::string::npos ? -1 : std::stoi(report.substr(at + 17));
}

}  // namespace

TEST(ScenarioRunnerTest, TextFieldsCompareWithTheBareText) {
  engine::Scene scene;
  engine::Text& label = scene.CreateGameObject("Label").AddComponent<engine::Text>();
  label.text = "LEVEL 2";
  label.fontSize = 60.0f;
  std::string report;

  EXPECT_TRUE(Play(scene,
                   "expect field Label Text.text \"LEVEL 2\"\n"
                   "expect field Label Text.fontSize 60\n",
                   report))
      << report;

  EXPECT_FALSE(Play(scene, "expect field Label Text.text \"LEVEL 3\"\n", report));
  EXPECT_NE(report.find("fields.scenario:1: expected Text.text of Label to be \"LEVEL 3\""),
            std::string::npos)
      << report;

  label.text = "10";  // digits in a text field are still text
  EXPECT_TRUE(Play(scene, "expect field Label Text.text 10\n", report)) << report;
  EXPECT_FALSE(Play(scene, "expect field Label Text.fontSize \"sixty\"\n", report));
}

TEST(ScenarioRunnerTest, RunTimeStateReadsThroughTheFieldStepsAndNumbersMayMatchWithinATolerance) {
  engine::Scene scene;
  CableEndPoint& plug = scene.CreateGameObject("Plug").AddComponent<CableEndPoint>();
  engine::Text& label = scene.CreateGameObject("Label").AddComponent<engine::Text>();
  label.fontSize = 60.25f;
  std::string report;
  EXPECT_TRUE(Play(scene,
                   "expect field Plug CableEndPoint.isAttached false\n"
                   "expect field Plug CableEndPoint.canMove true\n"
                   "expect field Plug CableEndPoint.volt 3\n"  // authored fields come first
                   "expect field Label Text.fontSize 60 within 0.5\n",
                   report))
      << report;
  plug.isAttached = true;
  EXPECT_TRUE(Play(scene, "expect field Plug CableEndPoint.isAttached true\n", report)) << report;
  EXPECT_FALSE(Play(scene, "expect field Label Text.fontSize 60 within 0.1\n", report));
  EXPECT_NE(report.find("expected Text.fontSize of Label to be 60 within 0.1, it is 60.25"), std::string::npos)
      << report;
  EXPECT_FALSE(Play(scene, "expect field Plug CableEndPoint.wings 2\n", report));
  EXPECT_NE(report.find("CableEndPoint has no field \"wings\" (authored or run-time)"), std::string::npos)
      << report;
}

// wait-until field runs frames until the value holds, checked before each frame; a field that
// cannot exist fails at once rather than at the timeout.
TEST(ScenarioRunnerTest, WaitUntilFieldStopsOnTheFrameTheValueHolds) {
  engine::Scene scene;
  engine::Text& label = scene.CreateGameObject("Label").AddComponent<engine::Text>();
  label.text = "waiting";
  engine::Tween::DelayedCall(0.5f, [&label] { label.text = "done"; });
  std::string report;
  EXPECT_TRUE(Play(scene, "wait-until field Label Text.text done timeout 2\n", report)) << report;
  EXPECT_EQ(FramesRun(report), 30) << report;  // the delayed call runs in the 30th frame of 1/60 s

  label.text = "waiting";
  EXPECT_FALSE(Play(scene, "wait-until field Label Text.text done timeout 0.2\n", report));
  EXPECT_NE(report.find("fields.scenario:1: not within 0.2 s: expected Text.text of Label to be \"done\""),
            std::string::npos)
      << report;
  const int before = engine::Time::FrameCount();
  EXPECT_FALSE(Play(scene, "wait-until field Label Text.colour red timeout 2\n", report));
  EXPECT_NE(report.find("Text has no field \"colour\""), std::string::npos) << report;
  EXPECT_EQ(engine::Time::FrameCount(), before);
}

TEST(ScenarioRunnerTest, CountsNoKeyLogLinesAndTheTimeScale) {
  MemoryStore store;
  engine::Scene scene;
  scene.CreateGameObject("Car");
  engine::GameObject& parked = scene.CreateGameObject("Car");
  scene.CreateGameObject("Car", &parked.transform());
  scene.CreateGameObject("Car").SetActive(false);
  scene.CreateTemplate("Car");
  engine::Log::SetEcho(false);
  std::string report;
  EXPECT_TRUE(Play(scene,
                   "expect count Car 3\n"
                   "expect count Bus 0\n"
                   "expect no-key Level\n"
                   "set key Level 4\n"
                   "expect key Level 4\n"
                   "time-scale 0.25\n",
                   report))
      << report;
  EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(Play(scene, "expect no-key Level\n", report));
  EXPECT_NE(report.find("expected no key \"Level\" in the store; it holds 4"), std::string::npos) << report;
  EXPECT_FALSE(Play(scene, "expect count Car 4\n", report));
  EXPECT_NE(report.find("expected 4 active objects named \"Car\", there are 3"), std::string::npos) << report;

  // A log line matches whole, with or without its level tag; an entry of two lines is one console
  // line, its break shown as " | ".
  scene.CreateGameObject("Logger").AddComponent<LogsEveryFrame>();
  const struct {
    const char* step;
    bool passes;
  } lines[] = {
      {"expect log-line \"Invalid level id: 4\"", true},
      {"expect log-line \"[warning] Invalid level id: 4\"", true},
      {"expect log-line \"first line | second line\"", true},
      {"expect log-line \"[info] first line | second line\"", true},
      {"expect log-line \"second line\"", false},
      {"expect log-line \"Invalid level id\"", false},
      {"expect log-line \"[info] Invalid level id: 4\"", false},
      {"expect log-line \"first line\nsecond line\"", false},
  };
  for (const auto& l : lines) {
    EXPECT_EQ(Play(scene, std::string("wait 0.05\n") + l.step + "\n", report), l.passes) << l.step << report;
  }
  engine::Log::SetEcho(true);
}

// quit closes the game in order: every object is destroyed (what is written on the way out is
// written), and the store can be checked afterwards.
TEST(ScenarioRunnerTest, QuitDestroysTheSceneSoWhatIsWrittenOnExitIsInTheStore) {
  MemoryStore store;
  engine::Scene scene;
  scene.CreateGameObject("Counter").AddComponent<SavesOnExit>();
  std::string report;
  EXPECT_TRUE(Play(scene,
                   "time-scale 0.5\n"
                   "expect no-key Saved\n"
                   "quit\n"
                   "expect key Saved 7\n",
                   report))
      << report;
  EXPECT_NE(report.find("4 steps passed in 0 frames; the game quit"), std::string::npos) << report;
  EXPECT_EQ(scene.Find("Counter"), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

namespace {

// Asks for an exit on its third frame, as a SIGTERM arriving mid-script would.
class AsksToExitOnFrameThree : public engine::Component {
 public:
  int frames = 0;

 protected:
  void Update() override {
    if (++frames == 3) engine::OrderlyExit::Request();
  }
};

}  // namespace

// A request to exit ends a long step at once: no frame runs after it, the run reports where it
// stopped and does not count as passed, and no later step runs.
TEST(ScenarioRunnerTest, AnExitRequestEndsTheScriptBeforeTheNextFrame) {
  engine::OrderlyExit::Reset();
  engine::Scene scene;
  AsksToExitOnFrameThree& asker = scene.CreateGameObject("Asker").AddComponent<AsksToExitOnFrameThree>();
  std::string report;
  EXPECT_FALSE(Play(scene,
                    "wait 1000\n"
                    "expect field Asker AsksToExitOnFrameThree.frames 99\n",
                    report));
  engine::OrderlyExit::Reset();
  EXPECT_EQ(asker.frames, 3);
  EXPECT_NE(report.find("fields.scenario:1: stopped by a request to exit after 3 frames"), std::string::npos)
      << report;
  EXPECT_EQ(report.find("expected"), std::string::npos) << report;
}
