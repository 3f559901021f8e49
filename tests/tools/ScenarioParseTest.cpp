/*
 * Checks how scenario text becomes a list of steps, and what is reported when it cannot.
 * ParseScenario takes a string or a stream and either returns true with the Scenario filled or
 * returns false with the error set; LoadScenarioFile does the same from a path. A step is one flat
 * record whose fields are used according to its kind, so the tests read different fields for
 * different steps. Errors are compared as whole strings, so a change of wording in the parser must
 * be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tools/scenario/Scenario.h"

using tools::ParseScenario;
using tools::Scenario;
using tools::ScenarioStep;
using tools::ScenarioTarget;

// One script with nine steps, checked field by field for where each argument ends up. Comments and
// blank lines give no step but still count as lines.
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
  // The trailing comment and the spaces before it are not part of the name.
  EXPECT_EQ(s.steps[1].text, "StartButton");
  EXPECT_EQ(s.steps[2].target.kind, ScenarioTarget::Kind::Object);
  // Quotes let a name hold a space and are removed from the stored name.
  EXPECT_EQ(s.steps[2].target.name, "Plug 1");
  EXPECT_EQ(s.steps[2].to.kind, ScenarioTarget::Kind::World);
  EXPECT_FLOAT_EQ(s.steps[2].to.point.z, -2.5f);
  EXPECT_FLOAT_EQ(s.steps[2].seconds, 0.75f);
  // A screen place uses the same point field as a world place, with pixels in x and y.
  EXPECT_FLOAT_EQ(s.steps[3].target.point.y, 480.0f);
  EXPECT_EQ(s.steps[6].objectName, "Car");
  // The component and its field stay together as one word, dot included.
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

// Covers the steps that name a car by the voltage it asks for, the wait for a parking lot, and
// writing a key to the store.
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
  // No timeout was written, so the wait gets the default of 30 s.
  EXPECT_FLOAT_EQ(s.steps[2].seconds, 30.0f);
  EXPECT_EQ(s.steps[3].to.kind, ScenarioTarget::Kind::Car);
  // A car used as a place keeps its voltage in the target's volt, whereas wait-until car keeps it
  // in the step's number.
  EXPECT_EQ(s.steps[3].to.volt, 12);

  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"wait-until car many\n", "f.scenario:1: expected the voltage a car asks for, got \"many\""},
      {"wait-until lunch\n",
       "f.scenario:1: expected \"state\", \"parked\", \"car\" or \"field\" after wait-until"},
      {"set Level 3\n", "f.scenario:1: expected \"key\" after set"},
      {"drag car 5 to bus 3\n", "f.scenario:1: expected screen, world, object or car, got \"bus\""},
  };
  // These parses reuse s and error from the good script above, so only the return value and the
  // message are looked at.
  for (const auto& c : bad) {
    EXPECT_FALSE(ParseScenario(c.text, "f.scenario", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(ScenarioParseTest, ReadsTheStateFieldCountLogLineTimeScaleAndQuitSteps) {
  const char* text =
      "time-scale 0.5\n"
      "wait-until field \"Plug A1\" CableEndPoint.isAttached true timeout 2\n"
      "wait-until field Car CarController.timeElapsed 2 within 0.05\n"
      "expect field car 4 CarController.timeElapsed 4 within 0.1\n"
      "expect count Hatchback 2\n"
      "expect no-key IsVibrationEnabled\n"
      "expect log-line \"[error] Invalid level id: 4\"\n"
      "quit\n"
      "expect key Money 10\n"
      "expect no-log \"failed\"\n";
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, "late.scenario", s, error)) << error;
  ASSERT_EQ(s.steps.size(), 10u);
  EXPECT_EQ(s.steps[0].kind, ScenarioStep::Kind::TimeScale);
  EXPECT_FLOAT_EQ(s.steps[0].scale, 0.5f);
  EXPECT_EQ(s.steps[1].kind, ScenarioStep::Kind::WaitUntilField);
  EXPECT_EQ(s.steps[1].objectName, "Plug A1");
  EXPECT_EQ(s.steps[1].word, "CableEndPoint.isAttached");
  EXPECT_EQ(s.steps[1].text, "true");
  EXPECT_FLOAT_EQ(s.steps[1].seconds, 2.0f);
  // A negative tolerance means that no "within" was written. It cannot be confused with a written
  // one, since the parser refuses tolerances below 0.
  EXPECT_LT(s.steps[1].tolerance, 0.0f);
  EXPECT_FLOAT_EQ(s.steps[2].tolerance, 0.05f);
  EXPECT_FLOAT_EQ(s.steps[2].seconds, 30.0f);
  EXPECT_FALSE(s.steps[2].onCar);
  EXPECT_EQ(s.steps[3].kind, ScenarioStep::Kind::ExpectField);
  // Lower-case car followed by a voltage selects by voltage; in the step before, Car is an object
  // name and onCar stays false.
  EXPECT_TRUE(s.steps[3].onCar);
  EXPECT_EQ(s.steps[3].number, 4);
  EXPECT_EQ(s.steps[3].word, "CarController.timeElapsed");
  EXPECT_FLOAT_EQ(s.steps[3].tolerance, 0.1f);
  EXPECT_EQ(s.steps[4].kind, ScenarioStep::Kind::ExpectCount);
  EXPECT_EQ(s.steps[4].text, "Hatchback");
  EXPECT_EQ(s.steps[4].number, 2);
  EXPECT_EQ(s.steps[5].kind, ScenarioStep::Kind::ExpectNoKey);
  EXPECT_EQ(s.steps[5].word, "IsVibrationEnabled");
  EXPECT_EQ(s.steps[6].kind, ScenarioStep::Kind::ExpectLogLine);
  EXPECT_EQ(s.steps[6].text, "[error] Invalid level id: 4");
  EXPECT_EQ(s.steps[7].kind, ScenarioStep::Kind::Quit);
  // quits is set on the scenario as well as adding a Quit step, and the two checks after it are
  // still accepted.
  EXPECT_TRUE(s.quits);
}

// Every number is range-checked where it is read: a value the runner could not honour (a wait of
// thirty years, a level that does not fit the store) is refused with its line, never truncated.
TEST(ScenarioParseTest, NumbersOutOfRangeAreRefusedWithTheirLine) {
  // Two kinds of refusal: text that is not a usable number gives "expected ...", and a number
  // outside its limits gives "must be from ...". So nan and inf count as unreadable, while 1e40 is
  // reported as out of range. Integers take no fraction or exponent, which is why 2.5 and 1e3 are
  // refused as counts or voltages, and 2147483648 is one past the largest integer accepted.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"set key Level 99999999999\n",
       "f.scenario:1: an integer must be from -2147483648 to 2147483647, got \"99999999999\""},
      {"set key Level 2147483648\n",
       "f.scenario:1: an integer must be from -2147483648 to 2147483647, got \"2147483648\""},
      {"wait 1e9\n", "f.scenario:1: seconds must be from 0 to 3600, got \"1e9\""},
      {"wait nan\n", "f.scenario:1: expected seconds, got \"nan\""},
      {"wait inf\n", "f.scenario:1: expected seconds, got \"inf\""},
      {"\nwait -5\n", "f.scenario:2: seconds must be from 0 to 3600, got \"-5\""},
      {"wait 1e40\n", "f.scenario:1: seconds must be from 0 to 3600, got \"1e40\""},
      {"wait-until state Menu timeout -1\n",
       "f.scenario:1: a timeout in seconds must be from 0 to 3600, got \"-1\""},
      {"drag screen 1 2 to screen 3 4 over 1e5\n", "f.scenario:1: seconds must be from 0 to 3600, got \"1e5\""},
      {"press world nan 0 0\n", "f.scenario:1: expected a world x, got \"nan\""},
      {"press screen 1e30 0\n", "f.scenario:1: a screen x in pixels must be from -1000000 to 1000000, got \"1e30\""},
      {"time-scale -1\n", "f.scenario:1: a time scale must be from 0 to 100, got \"-1\""},
      {"expect count Car -1\n", "f.scenario:1: a count must be from 0 to 2147483647, got \"-1\""},
      {"expect count Car 2.5\n", "f.scenario:1: expected a count, got \"2.5\""},
      {"wait-until car 1e3\n", "f.scenario:1: expected the voltage a car asks for, got \"1e3\""},
      {"expect field Car volt 3\n", "f.scenario:1: expected Component.field, got \"volt\""},
      {"expect field car many C.f 3\n", "f.scenario:1: expected the voltage a car asks for, got \"many\""},
      {"expect field Car C.f 3 within -1\n", "f.scenario:1: a tolerance must be from 0 to 1000000, got \"-1\""},
  };
  for (const Case& c : cases) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "f.scenario", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

// Quitting destroys the scene's objects, so a later step may look only at the store and the log.
// The order is checked while parsing, so a bad script is refused before any step runs. A second
// quit is refused like any other step.
TEST(ScenarioParseTest, OnlyStoreAndLogChecksFollowQuit) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"quit\nwait 1\n",
       "f.scenario:2: after quit only expect key, no-key, saved-level, log, no-log and log-line may follow"},
      {"quit\nexpect state Menu\n",
       "f.scenario:2: after quit only expect key, no-key, saved-level, log, no-log and log-line may follow"},
      {"quit\nquit\n",
       "f.scenario:2: after quit only expect key, no-key, saved-level, log, no-log and log-line may follow"},
      {"quit now\n", "f.scenario:1: unexpected \"now\" at the end of the line"},
  };
  for (const auto& c : cases) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(c.text, "f.scenario", s, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

// A scenario is read a line at a time, with limits on the line and the step count, so a file of
// any size costs a bounded amount of memory and ends with one message.
TEST(ScenarioParseTest, AFileIsReadLineByLineWithinItsLimits) {
  Scenario s;
  std::string error;
  // The line that is one byte too long is a comment, so the limit applies to the raw line and not
  // just to what would become a step.
  std::istringstream longLine("wait 1\n" + std::string(tools::ScenarioLimits::maxLineBytes + 1, '#') + "\n");
  EXPECT_FALSE(ParseScenario(longLine, "big.scenario", s, error));
  EXPECT_EQ(error, "big.scenario:2: a line longer than 4096 bytes");

  std::string many;
  for (size_t i = 0; i <= tools::ScenarioLimits::maxSteps; ++i) many += "release\n# a comment\n\n";
  std::istringstream manySteps(many);
  EXPECT_FALSE(ParseScenario(manySteps, "big.scenario", s, error));
  EXPECT_EQ(error, "big.scenario:300001: more than 100000 steps");

  std::istringstream lastLine("release\r\nrelease");  // CR LF endings and no final newline
  ASSERT_TRUE(ParseScenario(lastLine, "ok.scenario", s, error)) << error;
  // s was also passed to the refused parses above, so a count of 2 requires that no steps remain
  // from them.
  EXPECT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[1].line, 2);

  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  // An existing folder and a missing file get separate messages, each with the path but no line
  // number, as no line was read.
  EXPECT_FALSE(tools::LoadScenarioFile(folder.string(), s, error));
  EXPECT_EQ(error, folder.string() + ": is a folder, not a scenario file");
  const std::string missing = (folder / "no-such-file.scenario").string();
  EXPECT_FALSE(tools::LoadScenarioFile(missing, s, error));
  EXPECT_EQ(error, missing + ": no such scenario file");
}
