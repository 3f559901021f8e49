#include <gtest/gtest.h>

#include "tools/scenario/Scenario.h"

using tools::ParseScenario;
using tools::Scenario;
using tools::ScenarioStep;
using tools::ScenarioTarget;

TEST(ScenarioParseTest, ReadsEveryKindOfStep) {
  const char* text =
      "# start to menu\n"
      "wait-until state Menu timeout 5\n"
      "\n"
      "click StartButton   # the real button\n"
      "drag object \"Plug 1\" to world 1 0 -2.5 over 0.75\n"
      "press screen 270 480\n"
      "release\n"
      "network unreachable\n"
      "expect field Car CarController.requiredVolt 6\n"
      "expect log \"Invalid level id: 4\"\n"
      "expect saved-level 2\n";
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, "flow.scenario", s, error)) << error;
  ASSERT_EQ(s.steps.size(), 9u);
  EXPECT_EQ(s.steps[0].kind, ScenarioStep::Kind::WaitUntil);
  EXPECT_EQ(s.steps[0].word, "Menu");
  EXPECT_FLOAT_EQ(s.steps[0].seconds, 5.0f);
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[1].text, "StartButton");
  EXPECT_EQ(s.steps[2].target.kind, ScenarioTarget::Kind::Object);
  EXPECT_EQ(s.steps[2].target.name, "Plug 1");
  EXPECT_EQ(s.steps[2].to.kind, ScenarioTarget::Kind::World);
  EXPECT_FLOAT_EQ(s.steps[2].to.point.z, -2.5f);
  EXPECT_FLOAT_EQ(s.steps[2].seconds, 0.75f);
  EXPECT_FLOAT_EQ(s.steps[3].target.point.y, 480.0f);
  EXPECT_EQ(s.steps[6].objectName, "Car");
  EXPECT_EQ(s.steps[6].word, "CarController.requiredVolt");
  EXPECT_EQ(s.steps[7].text, "Invalid level id: 4");
  EXPECT_EQ(s.steps[8].number, 2);
}

TEST(ScenarioParseTest, MalformedLinesNameTheFileLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"wait soon\n", "f.scenario:1: expected seconds, got \"soon\""},
      {"\n\njump 3\n", "f.scenario:3: unknown step \"jump\""},
      {"drag screen 1 2 world 1 2 3\n", "f.scenario:1: expected \"to\" between the two places of a drag"},
      {"network maybe\n", "f.scenario:1: expected reachable, unreachable or auto, got \"maybe\""},
      {"expect log \"unclosed\n", "f.scenario:1: a quoted text without its closing quote"},
      {"release now\n", "f.scenario:1: unexpected \"now\" at the end of the line"},
  };
  for (const Case& c : cases) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "f.scenario", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}
