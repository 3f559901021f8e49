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

TEST(ScenarioParseTest, ReadsTheCarStepsAndStoreKeys) {
  const char* text =
      "set key Level 11\n"
      "wait-until parked \"Lot 1\" timeout 6\n"
      "wait-until car 12\n"
      "drag object \"Box X Out\" to car 12 over 0.5\n";
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, "cars.scenario", s, error)) << error;
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].kind, ScenarioStep::Kind::SetKey);
  EXPECT_EQ(s.steps[0].word, "Level");
  EXPECT_EQ(s.steps[0].number, 11);
  EXPECT_EQ(s.steps[1].kind, ScenarioStep::Kind::WaitUntilParked);
  EXPECT_EQ(s.steps[1].word, "Lot 1");
  EXPECT_FLOAT_EQ(s.steps[1].seconds, 6.0f);
  EXPECT_EQ(s.steps[2].kind, ScenarioStep::Kind::WaitUntilCar);
  EXPECT_EQ(s.steps[2].number, 12);
  EXPECT_FLOAT_EQ(s.steps[2].seconds, 30.0f);
  EXPECT_EQ(s.steps[3].to.kind, ScenarioTarget::Kind::Car);
  EXPECT_EQ(s.steps[3].to.volt, 12);

  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"wait-until car many\n", "f.scenario:1: expected the voltage a car asks for, got \"many\""},
      {"wait-until lunch\n", "f.scenario:1: expected \"state\", \"parked\" or \"car\" after wait-until"},
      {"set Level 3\n", "f.scenario:1: expected \"key\" after set"},
      {"drag car 5 to bus 3\n", "f.scenario:1: expected screen, world, object or car, got \"bus\""},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ParseScenario(c.text, "f.scenario", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}
