// A level's compact form: reading a table row (every fault named with its place), playing its
// plan through the puzzle model, and the layout rules against the game camera.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Levels/LevelDescription.h"
#include "game/Levels/LevelLayout.h"

namespace {

using Game::LevelDescription;
using Game::LevelLayout;
using Op = CableAttachment::OperationType;
using Step = LevelDescription::Step;

// Checks a level description in three stages: its JSON form, its plan played as a puzzle, and its
// layout. Small builders make plan steps and boxes, and one sample level serves as the sound base
// that the tests copy and then spoil in one respect. Each check returns a list of fault texts,
// where an empty list means the level passes. The bad cases look for a fragment of the expected
// text in that list, so a case may raise further faults without failing.
Step In(const char* plug, const char* box, int input) {
  return {Step::Kind::In, plug, box, input};
}
Step Out(const char* plug) {
  return {Step::Kind::Out, plug, "", 0};
}
Step Car(const char* plug) {
  return {Step::Kind::Car, plug, "", 0};
}

// Both coordinates carry a true flag beside the number; the layout cases further down change the
// number alone.
LevelDescription::Box Box(const char* id, Op op, double x, double z) {
  return {id, op, {x, true}, {z, true}};
}

// The authored "add or multiply?": two sources of two plugs, a sum and a product, two lots.
LevelDescription AddOrMultiply() {
  // A plugs carry 2 and B plugs 6, so P gives 2 + 6 = 8 and X gives 2 * 6 = 12. The targets 12, 8,
  // 12, 8 are therefore met by serving X, P, X, P in that order, each box output being used for
  // two cars.
  LevelDescription lv;
  lv.sources = {{"A", 2, std::nullopt, 2}, {"B", 6, std::nullopt, 2}};
  lv.boxes = {Box("P", Op::Additive, -1.9, 0.8), Box("X", Op::Multiplier, 1.9, 0.8)};
  lv.lots = 2;
  lv.targets = {12, 8, 12, 8};
  lv.plan = {In("A1", "P", 0), In("B1", "P", 1), In("A2", "X", 0), In("B2", "X", 1),
             Car("X"),         Car("P"),         Car("X"),         Car("P")};
  return lv;
}

// Matches any part of a fault, so callers can leave out the pixel counts or socket names that they
// don't want to pin down.
bool HasFault(const std::vector<std::string>& faults, const std::string& part) {
  for (const std::string& f : faults)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(LevelDescriptionTest, ARowReadsBackAsItWasWrittenAndBadRowsNameThePlace) {
  const LevelDescription lv = AddOrMultiply();
  LevelDescription back;
  std::vector<std::string> faults;
  ASSERT_TRUE(LevelDescription::FromJson(lv.ToJson(), "row", back, faults)) << Join(faults);
  // The two JSON forms are compared rather than the structs, so the round trip covers just what
  // ToJson writes.
  EXPECT_EQ(back.ToJson(), lv.ToJson());
  // Plug names are the source id and a number from 1, grouped by source. The boxes P and X are not
  // in the list, although a plan names a box's output in the same place as a plug.
  EXPECT_EQ(back.PlugNames(), (std::vector<std::string>{"A1", "A2", "B1", "B2"}));

  // Each fault gives the row, then the path to the value with indexes from 0. In sources/0/2 the 0
  // is the first source and the 2 its third item, the plug count, where 9 breaks the range 1..6.
  const struct {
    const char* json;
    const char* fault;
  } bad[] = {
      {R"({"sources": [["A", 2, 1]], "lots": 1, "targets": [2], "plan": [["car", "A1"]], "colour": 1})",
       "row: colour: unknown field"},
      {R"({"sources": [["A", "Green", 1]], "lots": 1, "targets": [2], "plan": [["car", "A1"]]})",
       "row: sources/0/1: expected a volt or a colour"},
      {R"({"sources": [["A", 2, 9]], "lots": 1, "targets": [2], "plan": [["car", "A1"]]})",
       "row: sources/0/2: expected 1..6, got 9"},
      {R"({"sources": [["A", 2, 1]], "boxes": [["P", "Divide", 0.0, 0.8]], "lots": 1, "targets": [2], "plan": [["car", "A1"]]})",
       "row: boxes/0/1: expected Additive, Remove, Multiplier, ColorMix or ColorFill"},
      {R"({"sources": [["A", 2, 1]], "boxes": [["A", "Additive", 0.0, 0.8]], "lots": 1, "targets": [2], "plan": [["car", "A1"]]})",
       "row: boxes/0/0: box A has the id of a source"},
      {R"({"sources": [["A", 2, 1]], "boxes": [["P", "Additive", 1e9, 0.8]], "lots": 1, "targets": [2], "plan": [["car", "A1"]]})",
       "row: boxes/0/2: expected a position between -20 and 20"},
      {R"({"sources": [["A", 2, 1]], "targets": [2], "plan": [["car", "A1"]]})", "row: lots: missing"},
      {R"({"sources": [["A", 2, 1]], "lots": 4, "targets": [2], "plan": [["car", "A1"]]})",
       "row: lots: expected 1..3, got 4"},
      {R"({"sources": [["A", 2, 1]], "lots": 1, "targets": [2], "plan": [["fly", "A1"]]})",
       "row: plan/0: expected [\"in\", plug, box, input]"},
      {R"({"sources": [["A", 2, 1]], "lots": 1, "targets": [2], "plan": [["in", "A1", "P", 2]]})",
       "row: plan/0/3: expected 0..1, got 2"},
      {R"([1, 2])", "row: expected an object"},
  };
  for (const auto& c : bad) {
    LevelDescription out;
    std::vector<std::string> found;
    // The text has to be well-formed JSON, since it is parsed before FromJson sees it; the faults
    // tested here concern the content of a row.
    EXPECT_FALSE(LevelDescription::FromJson(engine::Json::parse(c.json), "row", out, found)) << c.json;
    EXPECT_TRUE(HasFault(found, c.fault)) << c.json << "\nwanted: " << c.fault << "\ngot:\n" << Join(found);
  }
}

TEST(LevelDescriptionTest, ThePlanIsPlayedThroughThePuzzleModel) {
  EXPECT_TRUE(AddOrMultiply().CheckPlan().empty()) << Join(AddOrMultiply().CheckPlan());

  // A difference reads input 1 minus input 0, clamped at 0; a box passes one input straight
  // through; colour boxes mix only colour plugs.
  LevelDescription remove;
  remove.sources = {{"A", 3, std::nullopt, 1}, {"B", 8, std::nullopt, 1}};
  remove.boxes = {Box("M", Op::Remove, 0.0, 0.8)};
  remove.targets = {5, 3};
  // With A1 = 3 on input 0 and B1 = 8 on input 1 the first car gets 8 - 3 = 5. Pulling B1 leaves
  // A1 alone in the box, so the second car gets 3.
  remove.plan = {In("A1", "M", 0), In("B1", "M", 1), Car("M"), Out("B1"), Car("M")};
  EXPECT_TRUE(remove.CheckPlan().empty()) << Join(remove.CheckPlan());
  // The same plugs swapped: 3 - 8 is below zero and reads 0, and after B1 leaves, the 3 passes
  // through from input 1 just as it did from input 0.
  remove.plan = {In("B1", "M", 0), In("A1", "M", 1), Car("M"), Out("B1"), Car("M")};
  remove.targets = {0, 3};
  EXPECT_TRUE(remove.CheckPlan().empty()) << Join(remove.CheckPlan());

  // Plan and targets replace those of the sample level while its sources and boxes stay, so A1,
  // B1, P and X exist and Z1 and Q do not. Cars are counted from 1 in the messages.
  const struct {
    std::vector<Step> plan;
    std::vector<int> targets;
    const char* fault;
  } cases[] = {
      {{Car("Z1")}, {2}, "no plug Z1"},
      {{In("A1", "Q", 0)}, {2}, "no box Q"},
      {{In("A1", "P", 0), In("A1", "X", 0)}, {2}, "A1 is already in box P"},
      {{In("A1", "P", 0), In("B1", "P", 0)}, {2}, "box P input 0 is taken"},
      {{In("P", "P", 0)}, {2}, "a box cannot feed itself"},
      {{Out("A1")}, {2}, "A1 is not in a box"},
      {{In("A1", "P", 0), Car("A1")}, {2}, "A1 is in a box, not free for a car"},
      {{Car("A1")}, {6}, "car 1 needs 6, A1 gives 2"},
      {{Car("A1"), Car("A1")}, {2}, "the plan serves more cars than the level has"},
      {{Car("A1")}, {2, 2}, "the plan serves 1 of 2 cars"},
  };
  for (const auto& c : cases) {
    LevelDescription lv = AddOrMultiply();
    lv.plan = c.plan;
    lv.targets = c.targets;
    EXPECT_TRUE(HasFault(lv.CheckPlan(), c.fault)) << c.fault << "\ngot:\n" << Join(lv.CheckPlan());
  }

  LevelDescription colour;
  colour.kind = LevelManager::LevelType::ColorMix;
  // The second source has a volt but no colour, which is what the mixing box must object to.
  colour.sources = {{"R", 2, ColorType::Red, 1}, {"A", 3, std::nullopt, 1}};
  colour.boxes = {Box("K", Op::ColorMix, 0.0, 0.8)};
  colour.targets = {6};
  colour.plan = {In("R1", "K", 0), In("A1", "K", 1), Car("K")};
  EXPECT_TRUE(HasFault(colour.CheckPlan(), "a colour box mixes a plug without a colour"));
}

TEST(LevelDescriptionTest, TheLayoutKeepsToTheScreenTheTouchTargetsAndThePaths) {
  EXPECT_TRUE(LevelLayout::Check(AddOrMultiply(), "level 11").empty())
      << Join(LevelLayout::Check(AddOrMultiply(), ""));

  // Every change works on a fresh sample level, so the cases don't build on each other. Moving X
  // to -1.5 puts it 0.4 from P at -1.9, too close for two touch targets.
  const struct {
    const char* what;
    void (*change)(LevelDescription&);
    const char* fault;
  } cases[] = {
      {"a box off the right edge", [](LevelDescription& lv) { lv.boxes[1].x.value = 5.5; },
       "level 11: X.1 is off screen or at its edge"},
      {"two boxes on top of each other", [](LevelDescription& lv) { lv.boxes[1].x.value = -1.5; },
       "px apart (< 48 dp)"},
      {"eight plugs in a row",
       [](LevelDescription& lv) {
         // Two sources of four plugs make the eight. The names A1 to B2 used by the plan still
         // exist, so the row's width is what changes.
         lv.sources = {{"A", 2, std::nullopt, 4}, {"B", 6, std::nullopt, 4}};
       },
       "is off screen or at its edge"},
      {"a straight plug passing an empty box",
       [](LevelDescription& lv) {
         // The one box sits in the middle and no step plugs into it, so its sockets are empty when
         // B2 goes straight to the car. The target is 6 because that is what a B plug carries.
         lv.boxes = {Box("P", Op::Additive, 0.0, 0.8)};
         lv.targets = {6};
         lv.plan = {Car("B2")};
       },
       "the path of B2 to lot1 crosses socket P."},
      {"a box output passing its own empty input",
       [](LevelDescription& lv) {
         lv.boxes = {Box("P", Op::Additive, 0.0, 0.8), Box("X", Op::Multiplier, 0.0, -2.0)};
         // Input 1 of P is filled and input 0 left open, so the cable from P's output to X has an
         // empty socket of its own box to cross. No car is served here; the search is for the path
         // fault alone.
         lv.plan = {In("A1", "P", 1), In("P", "X", 0)};
       },
       "crosses socket P.0 (its own box)"},
      {"a plug pulled back across another socket",
       [](LevelDescription& lv) {
         // The expected text ends before the crossed socket's name, so the case holds whichever
         // socket lies in the way.
         lv.plan = {In("B2", "P", 0), Out("B2")};
       },
       "the path of B2 to P.0 crosses socket"},
  };
  for (const auto& c : cases) {
    LevelDescription lv = AddOrMultiply();
    c.change(lv);
    const std::vector<std::string> faults = LevelLayout::Check(lv, "level 11");
    EXPECT_TRUE(HasFault(faults, c.fault)) << c.what << ": wanted " << c.fault << "\ngot:\n" << Join(faults);
  }
}

}  // namespace
