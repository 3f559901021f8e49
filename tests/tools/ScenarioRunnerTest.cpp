#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

/// Runs `text` against `scene`; the runner's report goes to `report`.
bool Play(engine::Scene& scene, const char* text, std::string& report) {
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
