/*
 * Reads a level description from JSON, writes it back, and plays its plan through to see whether
 * the plugs give the cars their target volts. FromJson passes the fields through a RowReader,
 * which adds each fault to one shared list and lets the reading go on, so a single pass can report
 * several faults. CheckPlan works on the parsed description alone: it tracks which plug sits in
 * which box input, gets the volts of a full box from LevelModel::Combine, and stops at the first
 * step that cannot be done. It relies on ranges that FromJson enforces, so run it on a description
 * that was read without faults.
 */
#include "game/Levels/LevelDescription.h"

#include <algorithm>
#include <map>

#include "engine/core/EnumNames.h"
#include "game/Levels/LevelModel.h"

namespace Game {
namespace {

using Op = CableAttachment::OperationType;

bool IsColourOp(Op op) {
  return op == Op::ColorMix || op == Op::ColorFill;
}

// Keeps the kind of number that was read, so 2 is written back as 2 and 2.0 stays a floating-point
// value.
engine::Json NumberJson(const LevelDescription::Number& n) {
  if (n.isFloat) return engine::Json(n.value);
  return engine::Json(static_cast<int64_t>(n.value));
}

/// Reads the fields of one row; every fault names the row and the field.
class RowReader {
 public:
  RowReader(const std::string& where, std::vector<std::string>& faults) : _where(where), _faults(faults) {}

  void Fault(const std::string& field, const std::string& what) {
    _faults.push_back(_where + ": " + field + ": " + what);
  }

  // On a fault out is left untouched, so the field keeps its default. A value written as 3.0 is a
  // float in JSON and is refused.
  bool Int(const engine::Json& json, const std::string& field, int& out, int lo, int hi) {
    if (!json.is_number_integer()) {
      Fault(field, "expected an integer");
      return false;
    }
    // Read as 64 bits and compared before it is narrowed, so 5000000000 is refused instead of
    // being cut down to some other int.
    const int64_t v = json.get<int64_t>();
    if (v < lo || v > hi) {
      Fault(field,
            "expected " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + std::to_string(v));
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }

  bool Text(const engine::Json& json, const std::string& field, std::string& out) {
    if (!json.is_string()) {
      Fault(field, "expected a string");
      return false;
    }
    out = json.get<std::string>();
    return true;
  }

  // One-letter ids keep boxes apart from plugs, whose names are a letter and a number such as
  // "A1"; CheckPlan holds both in one map. A string that fails the letter test has already been
  // stored in out.
  bool Id(const engine::Json& json, const std::string& field, std::string& out) {
    if (!Text(json, field, out)) return false;
    if (out.size() != 1 || out[0] < 'A' || out[0] > 'Z') {
      Fault(field, "expected one capital letter, got \"" + out + "\"");
      return false;
    }
    return true;
  }

  bool Position(const engine::Json& json, const std::string& field, LevelDescription::Number& out) {
    if (!json.is_number()) {
      Fault(field, "expected a number");
      return false;
    }
    out.isFloat = json.is_number_float();
    out.value = json.get<double>();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(out.value >= -20.0 && out.value <= 20.0)) {
      Fault(field, "expected a position between -20 and 20");
      return false;
    }
    return true;
  }

  // Callers index the elements of a row directly after this check, so a row that fails it must be
  // skipped.
  bool List(const engine::Json& json, const std::string& field, size_t minSize, size_t maxSize) {
    if (!json.is_array() || json.size() < minSize || json.size() > maxSize) {
      Fault(field, minSize == maxSize
                       ? "expected a list of " + std::to_string(minSize)
                       : "expected a list of " + std::to_string(minSize) + " to " + std::to_string(maxSize));
      return false;
    }
    return true;
  }

 private:
  std::string _where;
  // Refers to the caller's list, which has to outlive the reader.
  std::vector<std::string>& _faults;
};

}  // namespace

// Each colour has a volt of its own, so differently coloured sources still differ where only volts
// are compared. The 0 at the end is reached only by a value outside the four names.
int LevelDescription::ColourVolt(ColorType colour) {
  switch (colour) {
    case ColorType::Red:
      return 2;
    case ColorType::Blue:
      return 3;
    case ColorType::Yellow:
      return 5;
    case ColorType::Purple:
      return 7;
  }
  return 0;
}

// Source A with 2 plugs and source B with 1 give A1, A2, B1. The outputs of boxes are not listed,
// though a plan may name them by box id. CheckPlan forms the same names on its own, so the two
// must change together.
std::vector<std::string> LevelDescription::PlugNames() const {
  std::vector<std::string> names;
  for (const Source& s : sources)
    for (int k = 1; k <= s.plugs; ++k) names.push_back(s.id + std::to_string(k));
  return names;
}

// The pointer leads into boxes and is valid only until that vector changes.
const LevelDescription::Box* LevelDescription::FindBox(const std::string& id) const {
  for (const Box& b : boxes)
    if (b.id == id) return &b;
  return nullptr;
}

bool LevelDescription::FromJson(const engine::Json& json, const std::string& where, LevelDescription& out,
                                std::vector<std::string>& faults) {
  // The list may already hold faults from elsewhere, so success is judged by whether it has grown,
  // not by whether it is empty.
  const size_t before = faults.size();
  RowReader r(where, faults);
  // Clears what out held before, so that fields absent from the JSON get their defaults. After a
  // failed read out holds whatever could be read.
  out = LevelDescription();
  if (!json.is_object()) {
    faults.push_back(where + ": expected an object with the level's sources, boxes, lots, targets and plan");
    return false;
  }
  static const char* const kKnown[] = {"band",    "idea", "sources", "boxes",   "lots",
                                       "targets", "plan", "kind",    "destroy", "hand"};
  for (const auto& item : json.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || item.key() == k;
    // Reporting unknown names keeps a misspelt optional field, say "hnad", from being passed over
    // and quietly read as its default.
    if (!known) r.Fault(item.key(), "unknown field");
  }
  // Gives null for an absent field. The required ones turn that into a "missing" fault; the
  // optional ones simply keep their default.
  auto field = [&](const char* name) -> const engine::Json* {
    const auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
  };
  if (const engine::Json* band = field("band")) r.Int(*band, "band", out.band, 0, 99);
  if (const engine::Json* idea = field("idea")) r.Text(*idea, "idea", out.idea);

  const engine::Json* sources = field("sources");
  if (!sources) {
    r.Fault("sources", "missing");
  } else if (r.List(*sources, "sources", 1, 8)) {
    for (size_t i = 0; i < sources->size(); ++i) {
      const engine::Json& s = (*sources)[i];
      const std::string at = "sources/" + std::to_string(i);
      if (!r.List(s, at, 3, 3)) continue;
      Source source;
      r.Id(s[0], at + "/0", source.id);
      if (s[1].is_string()) {
        const auto colour = engine::EnumFromString<ColorType>(s[1].get<std::string>());
        if (!colour) {
          r.Fault(at + "/1", "expected a volt or a colour (Red, Blue, Yellow, Purple), got \"" +
                                 s[1].get<std::string>() + "\"");
        } else {
          // The volt is stored along with the colour, so Red gives 2 and later steps can calculate
          // with volts alone. The colour itself is still needed by ToJson and by the colour check
          // in CheckPlan.
          source.colour = *colour;
          source.volt = ColourVolt(*colour);
        }
      } else {
        r.Int(s[1], at + "/1", source.volt, 0, 99);
      }
      r.Int(s[2], at + "/2", source.plugs, 1, 6);
      // Compared before the source is added, as it would otherwise match itself.
      for (const Source& other : out.sources)
        if (other.id == source.id) r.Fault(at + "/0", "source " + source.id + " is listed twice");
      // A source with a faulty cell is added all the same, which lets the checks on later rows and
      // boxes see it; the fault already makes the whole read fail.
      out.sources.push_back(source);
    }
  }

  if (const engine::Json* boxes = field("boxes"); boxes && r.List(*boxes, "boxes", 0, 4)) {
    for (size_t i = 0; i < boxes->size(); ++i) {
      const engine::Json& b = (*boxes)[i];
      const std::string at = "boxes/" + std::to_string(i);
      if (!r.List(b, at, 4, 4)) continue;
      Box box;
      r.Id(b[0], at + "/0", box.id);
      std::string op;
      if (r.Text(b[1], at + "/1", op)) {
        const auto parsed = engine::EnumFromString<Op>(op);
        if (parsed)
          box.op = *parsed;
        else
          r.Fault(at + "/1",
                  "expected Additive, Remove, Multiplier, ColorMix or ColorFill, got \"" + op + "\"");
      }
      r.Position(b[2], at + "/2", box.x);
      r.Position(b[3], at + "/3", box.z);
      // A box shares its letters with the sources, because its output is a plug named by the box
      // id. The check needs out.sources to be filled, so the sources are read before the boxes.
      for (const Source& s : out.sources)
        if (s.id == box.id) r.Fault(at + "/0", "box " + box.id + " has the id of a source");
      for (const Box& other : out.boxes)
        if (other.id == box.id) r.Fault(at + "/0", "box " + box.id + " is listed twice");
      out.boxes.push_back(box);
    }
  }

  if (const engine::Json* lots = field("lots"))
    r.Int(*lots, "lots", out.lots, 1, 3);
  else
    r.Fault("lots", "missing");

  const engine::Json* targets = field("targets");
  if (!targets) {
    r.Fault("targets", "missing");
  } else if (r.List(*targets, "targets", 1, 12)) {
    for (size_t i = 0; i < targets->size(); ++i) {
      int v = 0;
      // A refused target is not added, so after a fault the list can be shorter than the one in
      // the JSON.
      if (r.Int((*targets)[i], "targets/" + std::to_string(i), v, 0, 10000)) out.targets.push_back(v);
    }
  }

  const engine::Json* plan = field("plan");
  if (!plan) {
    r.Fault("plan", "missing");
  } else if (r.List(*plan, "plan", 1, 64)) {
    for (size_t i = 0; i < plan->size(); ++i) {
      const engine::Json& s = (*plan)[i];
      const std::string at = "plan/" + std::to_string(i);
      // The tests run from left to right: s[0] may only be looked at once s is known to be an
      // array with something in it.
      if (!s.is_array() || s.empty() || !s[0].is_string()) {
        r.Fault(at, "expected [\"in\", plug, box, input], [\"out\", plug] or [\"car\", plug]");
        continue;
      }
      Step step;
      const std::string kind = s[0].get<std::string>();
      // Kind and length are matched together, so an "in" step with two elements gets the same
      // fault as an unknown kind.
      if (kind == "in" && s.size() == 4) {
        step.kind = Step::Kind::In;
        // Only the form is checked here. Whether the plug and the box exist, and whether the plug
        // is free at this point, is left to CheckPlan.
        r.Text(s[1], at + "/1", step.plug);
        r.Id(s[2], at + "/2", step.box);
        r.Int(s[3], at + "/3", step.input, 0, 1);
      } else if ((kind == "out" || kind == "car") && s.size() == 2) {
        step.kind = kind == "out" ? Step::Kind::Out : Step::Kind::Car;
        r.Text(s[1], at + "/1", step.plug);
      } else {
        r.Fault(at, "expected [\"in\", plug, box, input], [\"out\", plug] or [\"car\", plug]");
        continue;
      }
      out.plan.push_back(step);
    }
  }

  if (const engine::Json* kind = field("kind")) {
    std::string text;
    if (r.Text(*kind, "kind", text)) {
      const auto parsed = engine::EnumFromString<LevelManager::LevelType>(text);
      if (parsed)
        out.kind = *parsed;
      else
        r.Fault("kind", "expected Default, ColorMix or ColorFill, got \"" + text + "\"");
    }
  }
  if (const engine::Json* destroy = field("destroy")) {
    if (destroy->is_boolean())
      out.destroy = destroy->get<bool>();
    else
      r.Fault("destroy", "expected true or false");
  }
  if (const engine::Json* hand = field("hand")) {
    if (hand->is_boolean())
      out.hand = hand->get<bool>();
    else
      r.Fault("hand", "expected true or false");
  }
  return faults.size() == before;
}

// Writes the fields in the shapes FromJson reads, including those that still have their defaults.
engine::Json LevelDescription::ToJson() const {
  engine::Json json = engine::Json::object();
  json["band"] = band;
  json["idea"] = idea;
  engine::Json s = engine::Json::array();
  for (const Source& source : sources) {
    // A coloured source is written by name and its volt is left out, since FromJson derives it
    // again: "Red" comes back with volt 2.
    engine::Json value = source.colour ? engine::Json(std::string(engine::EnumToString(*source.colour)))
                                       : engine::Json(source.volt);
    s.push_back(engine::Json::array({source.id, value, source.plugs}));
  }
  json["sources"] = s;
  engine::Json b = engine::Json::array();
  for (const Box& box : boxes)
    b.push_back(engine::Json::array(
        {box.id, std::string(engine::EnumToString(box.op)), NumberJson(box.x), NumberJson(box.z)}));
  json["boxes"] = b;
  json["lots"] = lots;
  json["targets"] = targets;
  engine::Json p = engine::Json::array();
  for (const Step& step : plan) {
    if (step.kind == Step::Kind::In)
      p.push_back(engine::Json::array({"in", step.plug, step.box, step.input}));
    else
      p.push_back(engine::Json::array({step.kind == Step::Kind::Out ? "out" : "car", step.plug}));
  }
  json["plan"] = p;
  json["kind"] = std::string(engine::EnumToString(kind));
  json["destroy"] = destroy;
  json["hand"] = hand;
  return json;
}

// Take sources A with 3 volts and B with 4, one plug each, and a box C. Putting A1 into input 0
// makes C give 3; putting B1 into input 1 makes it give Combine(op, 3, 4). A car step with C then
// compares that result with the first target. Each step's input must be 0 or 1, as it indexes the
// inputs array.
std::vector<std::string> LevelDescription::CheckPlan() const {
  // State of one plug during the run. The output of a box is kept as a plug too, under the box id,
  // which is how one box can feed another.
  struct Plug {
    int volt = 0;
    bool coloured = false;
    std::string box;  ///< the box it sits in, empty when home
    int input = 0;
  };
  std::map<std::string, Plug> plugs;
  for (const Source& s : sources)
    for (int k = 1; k <= s.plugs; ++k)
      plugs[s.id + std::to_string(k)] = {s.volt, s.colour.has_value(), "", 0};
  std::map<std::string, std::string> inputs[2];  // box id -> plug seated in input 0 / 1
  for (const Box& b : boxes) plugs[b.id] = {0, false, "", 0};

  // Works out the output of one box after a plug went in or out: two plugs are combined, a single
  // plug passes its volt on, and an empty box gives 0. Returns the fault, or an empty text. Boxes
  // further down are not updated with it.
  auto recompute = [&](const Box& box) -> std::string {
    // The first access to an unused input creates an empty name, which stands for a free seat.
    const std::string& a = inputs[0][box.id];
    const std::string& c = inputs[1][box.id];
    Plug& out = plugs[box.id];
    if (!a.empty() && !c.empty()) {
      const Plug& pa = plugs[a];
      const Plug& pc = plugs[c];
      // The plug in input 0 is passed first, so for an operation where order counts, the input
      // number in the plan matters.
      out.volt = LevelModel::Combine(box.op, pa.volt, pc.volt);
      if (IsColourOp(box.op)) {
        if (!pa.coloured || !pc.coloured) return "a colour box mixes a plug without a colour";
        out.coloured = true;
      }
    } else if (!a.empty() || !c.empty()) {
      // A box feeding another box: the downstream box reads its inputs at its own completion only.
      out.volt = plugs[a.empty() ? c : a].volt;
    } else {
      out.volt = 0;
    }
    return "";
  };

  std::vector<std::string> faults;
  size_t served = 0;
  for (const Step& step : plan) {
    const auto found = plugs.find(step.plug);
    // A step that fails ends the check at once, because the steps after it depend on the state it
    // should have left.
    if (found == plugs.end()) return {"no plug " + step.plug};
    Plug& plug = found->second;
    if (step.kind == Step::Kind::In) {
      const Box* box = FindBox(step.box);
      if (!box) return {"no box " + step.box};
      if (!plug.box.empty()) return {step.plug + " is already in box " + plug.box};
      std::string& seat = inputs[step.input][box->id];
      if (!seat.empty()) return {"box " + box->id + " input " + std::to_string(step.input) + " is taken"};
      if (step.plug == box->id) return {"a box cannot feed itself"};
      // The seat and the plug both record the move, so an "out" step can find the input from the
      // plug's name alone. recompute reads the seats and therefore has to come after this.
      seat = step.plug;
      plug.box = box->id;
      plug.input = step.input;
      if (std::string why = recompute(*box); !why.empty()) return {why};
    } else if (step.kind == Step::Kind::Out) {
      if (plug.box.empty()) return {step.plug + " is not in a box"};
      // Looked up before plug.box is cleared, since that holds the id. The box is there, because
      // an "in" step stores only ids that FindBox has found.
      const Box* box = FindBox(plug.box);
      inputs[plug.input][plug.box].clear();
      plug.box.clear();
      if (std::string why = recompute(*box); !why.empty()) return {why};
    } else {
      // Also keeps targets[served] below within the list. Cars are served strictly in the order of
      // targets.
      if (served >= targets.size()) return {"the plan serves more cars than the level has"};
      if (!plug.box.empty()) return {step.plug + " is in a box, not free for a car"};
      if (plug.volt != targets[served])
        return {"car " + std::to_string(served + 1) + " needs " + std::to_string(targets[served]) + ", " +
                step.plug + " gives " + std::to_string(plug.volt)};
      ++served;
    }
  }
  // Reached when each step worked but cars may be left over, as with 2 of 3 served. An empty
  // result means that the plan serves the whole level.
  if (served != targets.size())
    faults.push_back("the plan serves " + std::to_string(served) + " of " + std::to_string(targets.size()) +
                     " cars");
  return faults;
}

}  // namespace Game
