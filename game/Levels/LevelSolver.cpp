/*
 * Searches for ways to make each car's voltage and turns the chosen ones into plans. The
 * constructor runs the whole search, building recipes from single plugs upward through boxes;
 * Solve then picks the simplest recipe per voltage, flattens it into seatings and simulates the
 * queue of cars for waiting times. Recipes refer to each other, and to the model's plugs and
 * boxes, by index, so the model must outlive the solver and keep its lists unchanged. PlayOrder
 * works apart from the search: it replays finished plans while tracking which plugs are still
 * seated from earlier cars.
 */
#include "game/Levels/LevelSolver.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace Game {
namespace {

// Bounds the memory and time of the search. Once this many recipes are stored, further offers are
// refused, simpler replacements included.
constexpr size_t kMaxRecipes = 200000;

// Fewer plugs carried first, then fewer boxes waited for.
bool Simpler(const Recipe& a, const Recipe& b) {
  if (a.seats != b.seats) return a.seats < b.seats;
  return a.depth < b.depth;
}

}  // namespace

// The model is held by reference, not copied.
LevelSolver::LevelSolver(const LevelModel& model) : _model(model) {
  Enumerate();
}

// Returns the new recipe's index. Recipes are not removed, so the indices kept in in0 and in1 stay
// valid when the vector grows.
int LevelSolver::Add(const Recipe& r) {
  _recipes.push_back(r);
  return static_cast<int>(_recipes.size()) - 1;
}

void LevelSolver::Enumerate() {
  const int plugCount = static_cast<int>(_model.plugs.size());
  const int boxCount = static_cast<int>(_model.boxes.size());
  // Each plug and box needs its own bit in the 64-bit `used` mask. A larger level gets no recipes
  // at all, so Solve reports every car as having no plan.
  if (plugCount + boxCount > 64) return;
  // (value, used) -> simplest recipe; a recipe only grows by boxes, so rounds end after boxCount.
  std::map<std::pair<int, uint64_t>, int> best;
  // Keeps one recipe per pair of value and used set, and returns true just for a new pair. A
  // simpler recipe overwrites the old one at the same index, so recipes built on it still find
  // their input. This cannot form a loop, because a recipe's inputs take strictly fewer bits than
  // it does.
  auto offer = [&](const Recipe& r) {
    if (r.value < 0 || r.value > kMaxValue || _recipes.size() >= kMaxRecipes) return false;
    const auto key = std::make_pair(r.value, r.used);
    const auto it = best.find(key);
    if (it != best.end()) {
      if (Simpler(r, _recipes[static_cast<size_t>(it->second)]))
        _recipes[static_cast<size_t>(it->second)] = r;
      return false;
    }
    best[key] = Add(r);
    return true;
  };
  for (int p = 0; p < plugCount; ++p) {
    Recipe r;
    r.kind = Recipe::Kind::Plug;
    r.value = _model.sources[static_cast<size_t>(_model.plugs[static_cast<size_t>(p)].source)].volt;
    // Plug 2 takes bit 2, so its mask is 4.
    r.used = uint64_t{1} << p;
    r.plug = p;
    offer(r);
  }
  for (int round = 0; round < boxCount; ++round) {
    // Fixed for the round: recipes added during it lie past this index and become inputs from the
    // next round on.
    const size_t known = _recipes.size();
    bool grew = false;
    for (int b = 0; b < boxCount; ++b) {
      const ModelBox& box = _model.boxes[static_cast<size_t>(b)];
      // A box that lacks a socket or its output cannot be used.
      if (!box.inputs[0] || !box.inputs[1] || !box.output) continue;
      // Box bits follow the plug bits: with 3 plugs, box 0 is bit 3, mask 8.
      const uint64_t bit = uint64_t{1} << (plugCount + b);
      for (size_t i = 0; i < known; ++i) {
        // A copy, because offer may append to _recipes and move its storage while this recipe is
        // still in use.
        const Recipe a = _recipes[i];
        // A box cannot feed itself, directly or through other boxes.
        if (a.used & bit) continue;
        // One input passes its voltage straight through, except on a colour box.
        if (!box.IsColor()) {
          Recipe r;
          r.kind = Recipe::Kind::PassThrough;
          r.value = a.value;
          r.used = a.used | bit;
          r.box = b;
          r.in0 = static_cast<int>(i);
          r.seats = a.seats + 1;
          r.depth = a.depth;
          grew |= offer(r);
        }
        // Tries both orders of each pair, since Remove gives different results for (a, c) and (c,
        // a).
        for (size_t j = 0; j < known; ++j) {
          const Recipe c = _recipes[j];
          // The two inputs must share no plug or box. This also rules out i == j, as a recipe
          // overlaps itself.
          if ((c.used & bit) || (c.used & a.used)) continue;
          Recipe r;
          r.kind = Recipe::Kind::Box;
          r.value = LevelModel::Combine(box.op, a.value, c.value);
          r.used = a.used | c.used | bit;
          r.box = b;
          r.in0 = static_cast<int>(i);
          r.in1 = static_cast<int>(j);
          // Each input's last seating, counted as into a car, now goes into the box, and the 1 is
          // the box's output carried on. Two plain plugs with 1 seat each give 3.
          r.seats = a.seats + c.seats + 1;
          // Inputs on separate branches switch on in parallel, so the longer one counts: depths 1
          // and 0 give 2.
          r.depth = std::max(a.depth, c.depth) + 1;
          grew |= offer(r);
        }
      }
    }
    // A round without a new pair of value and used set ends the search early.
    if (!grew) break;
  }
}

std::vector<int> LevelSolver::Reachable() const {
  std::set<int> values;
  for (const Recipe& r : _recipes) values.insert(r.value);
  return std::vector<int>(values.begin(), values.end());
}

// On a tie the recipe found first is kept. The pointer refers into _recipes, so it lasts no longer
// than the solver.
const Recipe* LevelSolver::Simplest(int volt) const {
  const Recipe* best = nullptr;
  for (const Recipe& r : _recipes)
    if (r.value == volt && (!best || Simpler(r, *best))) best = &r;
  return best;
}

// Goes through the plans car by car: decide which seatings can stay, pull out what is in the way,
// then seat the rest. `sourceIds` and `boxIds` must cover all sources and boxes of the model, as
// they are indexed without a check.
std::vector<LevelDescription::Step> LevelSolver::PlayOrder(const LevelModel& model, const std::vector<CarPlan>& plans,
                                                           const std::vector<std::string>& sourceIds,
                                                           const std::vector<std::string>& boxIds) {
  using Step = LevelDescription::Step;
  auto nameOf = [&](const CableEndPoint* plug) -> std::string {
    for (const SourcePlug& p : model.plugs)
      if (p.plug == plug) return sourceIds[static_cast<size_t>(p.source)] + std::to_string(p.number);
    for (size_t b = 0; b < model.boxes.size(); ++b)
      if (model.boxes[b].output == plug) return boxIds[b];
    return "?";
  };
  // The box whose output this plug is, or -1 for a source plug.
  auto feederOf = [&](const CableEndPoint* plug) {
    for (size_t b = 0; b < model.boxes.size(); ++b)
      if (model.boxes[b].output == plug) return static_cast<int>(b);
    return -1;
  };
  // What each box input holds as the bot goes.
  std::vector<std::array<const CableEndPoint*, 2>> seated(model.boxes.size(), {nullptr, nullptr});
  // A seating already in place is kept when what feeds it is kept too (Autoplayer::SeatingKept).
  std::function<bool(const Seating&, const std::vector<Seating>&)> kept = [&](const Seating& s,
                                                                               const std::vector<Seating>& wanted) {
    // A seating into the car is not kept, since each car needs its plug carried anew.
    if (s.box < 0 || seated[static_cast<size_t>(s.box)][static_cast<size_t>(s.input)] != s.plug) return false;
    const int feeder = feederOf(s.plug);
    if (feeder < 0) return true;
    for (int k = 0; k < 2; ++k) {
      const Seating* into = nullptr;
      for (const Seating& w : wanted)
        if (w.box == feeder && w.input == k) into = &w;
      // A box output keeps its value only if both inputs of its box match the plan: an input the
      // plan leaves out must be empty now, and one it fills must itself be kept, checked down to
      // the source plugs.
      if (!into ? seated[static_cast<size_t>(feeder)][static_cast<size_t>(k)] != nullptr : !kept(*into, wanted))
        return false;
    }
    return true;
  };
  std::vector<Step> steps;
  for (const CarPlan& plan : plans) {
    if (!plan.found) continue;
    std::vector<bool> keep(plan.steps.size(), false);
    // Decided for the whole plan before anything is pulled, because the pulls below change
    // `seated`.
    for (size_t i = 0; i < plan.steps.size(); ++i) keep[i] = kept(plan.steps[i], plan.steps);
    for (size_t b = 0; b < model.boxes.size(); ++b) {
      bool used = false;
      // The plan uses a box when it fills one of its inputs or carries its output.
      for (const Seating& s : plan.steps) used |= s.box == static_cast<int>(b) || s.plug == model.boxes[b].output;
      for (int k = 0; k < 2; ++k) {
        const CableEndPoint* in = seated[b][static_cast<size_t>(k)];
        if (!in) continue;
        bool stays = false;
        bool wanted = false;
        for (size_t i = 0; i < plan.steps.size(); ++i) {
          stays |= keep[i] && plan.steps[i].plug == in && plan.steps[i].box == static_cast<int>(b) &&
                   plan.steps[i].input == k;
          wanted |= plan.steps[i].plug == in;
        }
        // Kept where the plan keeps it, and where nothing of the plan wants it or its box.
        if (stays || (!used && !wanted)) continue;
        Step out;
        out.kind = Step::Kind::Out;
        out.plug = nameOf(in);
        steps.push_back(out);
        // Cleared along with the Out step, so later cars see the socket as empty.
        seated[b][static_cast<size_t>(k)] = nullptr;
      }
    }
    for (size_t i = 0; i < plan.steps.size(); ++i) {
      if (keep[i]) continue;
      const Seating& s = plan.steps[i];
      Step step;
      step.plug = nameOf(s.plug);
      // Not recorded in `seated`: the plug comes back when the car leaves, so the next car finds
      // it free.
      if (s.box < 0) {
        step.kind = Step::Kind::Car;
      } else {
        step.kind = Step::Kind::In;
        step.box = boxIds[static_cast<size_t>(s.box)];
        step.input = s.input;
        seated[static_cast<size_t>(s.box)][static_cast<size_t>(s.input)] = s.plug;
      }
      steps.push_back(step);
    }
  }
  return steps;
}

std::string LevelSolver::PlugName(const CableEndPoint* plug) const {
  for (const SourcePlug& p : _model.plugs)
    if (p.plug == plug)
      return "source " + _model.sources[static_cast<size_t>(p.source)].name + " plug " +
             std::to_string(p.number);
  for (size_t b = 0; b < _model.boxes.size(); ++b)
    if (_model.boxes[b].output == plug) return "box " + std::to_string(b + 1) + " output";
  return "a plug";
}

// Post-order: a box's inputs are seated (and it has switched on) before its output is carried on.
void LevelSolver::Flatten(int recipe, int box, int input, std::vector<Seating>& out) const {
  const Recipe& r = _recipes[static_cast<size_t>(recipe)];
  CableEndPoint* plug = nullptr;
  if (r.kind == Recipe::Kind::Plug) {
    plug = _model.plugs[static_cast<size_t>(r.plug)].plug;
  } else {
    // Inputs come first, each aimed at this box. For a car fed by box 1 from A1 and B1 the steps
    // are: source A plug 1 → box 1 input 0, source B plug 1 → box 1 input 1, box 1 output → car.
    Flatten(r.in0, r.box, 0, out);
    if (r.kind == Recipe::Kind::Box) Flatten(r.in1, r.box, 1, out);
    plug = _model.boxes[static_cast<size_t>(r.box)].output;
  }
  Seating s;
  s.plug = plug;
  s.box = box;
  s.input = input;
  s.text =
      PlugName(plug) + " → " +
      (box < 0 ? std::string("car") : "box " + std::to_string(box + 1) + " input " + std::to_string(input));
  out.push_back(s);
}

// Clears `plans` but appends to `problems`, so a caller may gather messages from several checks in
// one list.
bool LevelSolver::Solve(std::vector<CarPlan>& plans, std::vector<std::string>& problems) {
  plans.clear();
  std::map<int, int> chosen;  // volt -> recipe
  for (size_t i = 0; i < _recipes.size(); ++i) {
    const auto it = chosen.find(_recipes[i].value);
    // Keeps the earlier recipe on a tie, the same rule as Simplest.
    if (it == chosen.end() || Simpler(_recipes[i], _recipes[static_cast<size_t>(it->second)]))
      chosen[_recipes[i].value] = static_cast<int>(i);
  }
  bool ok = true;
  for (size_t c = 0; c < _model.cars.size(); ++c) {
    CarPlan plan;
    plan.volt = _model.cars[c].volt;
    const auto it = chosen.find(plan.volt);
    if (it != chosen.end()) {
      plan.found = true;
      plan.depth = _recipes[static_cast<size_t>(it->second)].depth;
      // Box -1 marks the car as the destination of the last seating.
      Flatten(it->second, -1, 0, plan.steps);
    } else {
      ok = false;
      std::ostringstream why;
      why << "car " << c + 1 << " needs " << plan.volt << " V, which no plan makes (the plugs and boxes make";
      // Lists at most 24 reachable voltages to keep the message short.
      const std::vector<int> values = Reachable();
      if (values.empty()) why << " nothing";
      for (size_t v = 0; v < values.size() && v < 24; ++v) why << (v ? ", " : " ") << values[v];
      if (values.size() > 24) why << ", ...";
      why << ")";
      problems.push_back(why.str());
    }
    // Cars without a plan are added too, so plans[c] stays in step with _model.cars[c].
    plans.push_back(plan);
  }
  // The simulation needs a plan for every car and at least one lot, as it takes the smallest
  // element of lotFree. No message is added for missing lots; the model's faults already hold it.
  // worstWait stays 0 on this path.
  if (!ok || _model.freeLots == 0) return false;

  // The queue, cars as early as the lots let them come: the first at 0 s, each next one 2 s after
  // the one before and a lot free, plus at least 1 s; 1.75 s of driving in; served one at a time.
  std::vector<float> lotFree(static_cast<size_t>(_model.freeLots), 0.0f);
  float created = 0.0f;
  float botFree = 0.0f;
  for (size_t c = 0; c < plans.size(); ++c) {
    CarPlan& plan = plans[c];
    if (c > 0) {
      const float space = *std::min_element(lotFree.begin(), lotFree.end());
      // With a second lot free, car 2 is created at max(0 + 2, 0) + 1 = 3 s. With one lot busy
      // until 8.45 s it comes at 9.45 s.
      created = std::max(created + 2.0f, space) + 1.0f;
    }
    const auto lot = std::min_element(lotFree.begin(), lotFree.end());
    const float parked = created + 1.75f;
    const float start = std::max(parked, botFree);
    // For a first car with 3 steps and depth 1: 1.75 + 3 × 0.7 + 0.6 = 4.45 s, a wait of 2.7 s.
    // Its lot is free again at 8.45 s and the bot at 9.05 s.
    const float chargeStart =
        start + kSeatSeconds * static_cast<float>(plan.steps.size()) + 0.6f * static_cast<float>(plan.depth);
    plan.worstWait = chargeStart - parked;
    // The bot waits for the charge and for the plug to come home before it serves the next car.
    botFree = chargeStart + LevelModel::kChargeSeconds + 0.6f;
    *lot = chargeStart + LevelModel::kChargeSeconds;
    // A wait of exactly 20 s still passes.
    if (plan.worstWait > LevelModel::kCountdownSeconds) {
      ok = false;
      problems.push_back("car " + std::to_string(c + 1) + " may wait " + std::to_string(plan.worstWait) +
                         " s before its charge starts, longer than the shortest countdown (20 s)");
    }
  }
  return ok;
}

std::string LevelSolver::Describe(int carNumber, const CarPlan& plan) {
  std::string line = "car " + std::to_string(carNumber) + " (" + std::to_string(plan.volt) + " V): ";
  if (!plan.found) return line + "no plan";
  for (size_t i = 0; i < plan.steps.size(); ++i) line += (i ? ", " : "") + plan.steps[i].text;
  return line;
}

}  // namespace Game
