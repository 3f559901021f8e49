#include "game/Levels/LevelDifficulty.h"

#include <algorithm>
#include <map>
#include <set>

namespace Game {
namespace {

using Op = CableAttachment::OperationType;

// Weights in tenths of a point (see Estimate), set against the authored levels' bands.
constexpr int kPerBox = 11;        // each box a plan needs (up to three)
constexpr int kPerChainStep = 14;  // each box fed by another box
constexpr int kPerOperation = 7;   // each kind of operation beyond the first
constexpr int kPerCar = 3;         // each car beyond the second
constexpr int kPerLot = 4;         // each lot beyond the first: cars wait at once
constexpr int kPerRewire = 4;      // each rewiring between cars
constexpr int kPerDistractor = 5;  // each plug there only to mislead (up to three)
constexpr int kPerWaitSecond = 1;  // each second the longest-waiting car waits beyond five
constexpr int kExplosive = 24;
constexpr int kColour = 25;

}  // namespace

LevelDifficulty LevelDifficulty::Estimate(const LevelModel& model, const std::vector<CarPlan>& plans) {
  LevelDifficulty d;
  std::set<int> boxes;
  std::set<int> ops;
  std::set<int> sourcesUsed;
  // What feeds each box input, by source (a plug of it) or box (its output): plugs of one source
  // are alike, so a box fed by the same sources for two cars needs no rewiring.
  auto feeder = [&](const CableEndPoint* plug) {
    for (const SourcePlug& p : model.plugs)
      if (p.plug == plug) return p.source;
    for (size_t b = 0; b < model.boxes.size(); ++b)
      if (model.boxes[b].output == plug) return 1000 + static_cast<int>(b);
    return -1;
  };
  std::map<int, std::set<std::pair<int, int>>> configurations;  // box -> (input 0 feeder, input 1 feeder)
  std::map<int, std::set<std::pair<int, int>>> seats;           // source -> (box or -1 for a car, input)
  float wait = 0.0f;
  for (const CarPlan& plan : plans) {
    if (!plan.found) continue;
    d.chainDepth = std::max(d.chainDepth, plan.depth);
    wait = std::max(wait, plan.worstWait);
    d.carried += static_cast<int>(plan.steps.size());
    std::map<int, std::pair<int, int>> fed;
    for (const Seating& s : plan.steps) {
      const int from = feeder(s.plug);
      if (from >= 0 && from < 1000) {
        sourcesUsed.insert(from);
        seats[from].insert({s.box, s.box < 0 ? 0 : s.input});
      }
      if (s.box < 0) continue;
      auto& pair = fed.try_emplace(s.box, -1, -1).first->second;
      (s.input == 0 ? pair.first : pair.second) = from;
      boxes.insert(s.box);
      const Op op = model.boxes[static_cast<size_t>(s.box)].op;
      // The two colour operations read alike to the player: both multiply and mix.
      ops.insert(op == Op::ColorFill ? static_cast<int>(Op::ColorMix) : static_cast<int>(op));
    }
    for (const auto& [box, pair] : fed) configurations[box].insert(pair);
  }
  for (const auto& [box, ways] : configurations) d.rewires += static_cast<int>(ways.size()) - 1;
  for (const auto& [source, where] : seats) {
    int plugs = 0;
    for (const SourcePlug& p : model.plugs) plugs += p.source == source ? 1 : 0;
    d.rewires += std::max(0, static_cast<int>(where.size()) - plugs);
  }
  d.boxesUsed = static_cast<int>(boxes.size());
  d.operations = static_cast<int>(ops.size());
  d.cars = static_cast<int>(model.cars.size());
  d.lots = std::min(model.freeLots, d.cars);
  d.distractors = static_cast<int>(model.sources.size() - sourcesUsed.size());
  d.waitTenths = static_cast<int>(wait * 10.0f);
  d.explosive = model.isCarDestroyed;
  d.colour = model.levelType != LevelManager::LevelType::Default;

  int t = 10;
  t += kPerBox * std::min(d.boxesUsed, 3);
  t += kPerChainStep * std::max(0, d.chainDepth - 1);
  t += kPerOperation * std::max(0, d.operations - 1);
  t += kPerCar * std::max(0, d.cars - 2);
  t += kPerLot * std::max(0, d.lots - 1);
  t += kPerRewire * d.rewires;
  t += kPerDistractor * std::min(d.distractors, 3);
  t += kPerWaitSecond * std::max(0, d.waitTenths / 10 - 5);
  t += d.explosive ? kExplosive : 0;
  t += d.colour ? kColour : 0;
  d.tenths = std::clamp(t, 10, 100);
  return d;
}

std::string LevelDifficulty::Format(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string LevelDifficulty::Describe() const {
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string s = Format(tenths) + " (" + count(boxesUsed, "box", "boxes");
  if (chainDepth > 1) s += ", chain " + std::to_string(chainDepth);
  s += ", " + count(operations, "op", "ops") + ", " + count(cars, "car", "cars") + " / " +
       count(lots, "lot", "lots");
  s += ", " + std::to_string(carried) + " plugs carried";
  if (rewires > 0) s += ", " + count(rewires, "rewire", "rewires");
  if (distractors > 0) s += ", " + count(distractors, "distractor", "distractors");
  s += ", wait " + Format(waitTenths) + " s";
  if (explosive) s += ", explosive";
  if (colour) s += ", colour";
  return s + ")";
}

}  // namespace Game
