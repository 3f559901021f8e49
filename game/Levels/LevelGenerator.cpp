/*
 * Turns a seed and a difficulty target into a puzzle level loaded in the scene and shown to be
 * winnable. MakeDraft spends the target as a budget on boxes, sources, cars and lots;
 * ChooseTargets then loads those parts alone to learn which volts they can make and gives each car
 * one. Prove loads the finished level, solves it, checks the plan and the layout, and measures the
 * difficulty, moving the parts once if only the layout fails. Generate repeats this over
 * consecutive seeds and keeps the nearest result, or falls back on a fixed level. Random choices
 * come from streams seeded by the candidate, so inserting or reordering a draw changes the levels
 * that existing seeds give.
 */
#include "game/Levels/LevelGenerator.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFile.h"
#include "game/Cables/InteractionController.h"
#include "game/Game/GameManager.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelLayout.h"
#include "game/Levels/LevelModel.h"
#include "game/Levels/LevelSolver.h"

namespace Game {
namespace {

using Op = CableAttachment::OperationType;
using Number = LevelDescription::Number;

// What a car of a draft is for: a plug straight from a source, the output of one box of an
// operation, or the end of a chain of two boxes.
constexpr int kStraight = -1;
// Lies well above the operation values, so a role can hold either an operation or this mark in one
// int.
constexpr int kChain = 100;

// MakeDraft's result. The level still has no targets and no plan: ChooseTargets turns the roles
// into targets, and Prove writes the plan.
struct Draft {
  LevelDescription level;
  std::vector<int> roles;  ///< one per car: kStraight, kChain or an operation (int of Op)
  /// Cars of the same box role ask for different volts, so the box is rewired between them.
  bool rewire = false;
};

// Range leaves out its upper bound, so the size itself is never an index. The list must not be
// empty.
int Pick(engine::RandomStream& r, std::initializer_list<int> options) {
  return *(options.begin() + r.Range(0, static_cast<int>(options.size())));
}

// Draws 0 to 99, so 35 passes for 0 to 34. Callers often put it behind a condition with &&, and
// then no number is drawn when that condition fails.
bool Chance(engine::RandomStream& r, int percent) {
  return r.Range(0, 100) < percent;
}

// Fisher-Yates from the back: the item at i - 1 swaps with one at 0 to i - 1, itself included.
// Written out because std::shuffle does not promise the same order on different standard
// libraries.
template <class T>
void Shuffle(engine::RandomStream& r, std::vector<T>& items) {
  for (size_t i = items.size(); i > 1; --i)
    std::swap(items[i - 1], items[static_cast<size_t>(r.Range(0, static_cast<int>(i)))]);
}

// Marks both coordinates as floats so that the level text writes them with a decimal part even
// when they are whole.
LevelDescription::Box MakeBox(const std::string& id, Op op, double x, double z) {
  LevelDescription::Box b;
  b.id = id;
  b.op = op;
  b.x = Number{x, true};
  b.z = Number{z, true};
  return b;
}

// Plan steps name boxes by id, so ids must differ within a level. The plain operations ignore
// `index`, which means two boxes of the same plain operation would clash; the drafts give plain
// boxes different operations. Colour boxes share one operation and are told apart by `index`.
std::string BoxId(Op op, int index) {
  switch (op) {
    case Op::Additive:
      return "P";
    case Op::Remove:
      return "M";
    case Op::Multiplier:
      return "X";
    case Op::ColorMix:
    case Op::ColorFill:
      return index == 0 ? "K" : index == 1 ? "L" : "N";
  }
  return "Q";
}

/// Two plain volts that make a value of their own through `op`: a sum, a difference of at least
/// 1 (second minus first) or a product, none equal to either volt and at most 99.
void VoltsFor(engine::RandomStream& r, Op op, int& a, int& b) {
  // Draws until a pair passes. For Remove, 2 and 4 fail because the difference 2 equals the first
  // volt, while 2 and 5 pass with 3. A result equal to an input could be had from the plug alone,
  // without the box.
  for (int guard = 0; guard < 64; ++guard) {
    switch (op) {
      case Op::Additive:
        a = r.Range(1, 9);
        b = r.Range(2, 10);
        break;
      case Op::Remove:
        a = r.Range(1, 8);
        b = r.Range(a + 2, 13);
        break;
      default:
        a = r.Range(2, 8);
        b = r.Range(2, 10);
        break;
    }
    const int v = LevelModel::Combine(op, a, b);
    if (a != b && v != a && v != b && v >= 1 && v <= 99) return;
  }
  // A pair that passes for each plain operation: 7 as a sum, 3 as a difference, 10 as a product.
  a = 2;
  b = 5;
}

// ---- drafts ---------------------------------------------------------------------------------------

struct SourceSpec {
  int volt = 0;
  // When set, `volt` must be ColourVolt of this colour, which is how the drafts fill it.
  std::optional<ColorType> colour;
  int plugs = 1;
};

// The cast is unchecked; callers pass 0 to 3.
ColorType ColourAt(int i) {
  return static_cast<ColorType>(i);
}

/// The level's parts for `target` (tenths of difficulty): first its kind, then the biggest
/// structure of boxes the budget allows, then cars, lots and distractors with what is left.
Draft MakeDraft(uint64_t seed, int target) {
  // One stream serves all the draws below in a fixed order, so the same seed and target give the
  // same draft.
  engine::RandomStream r(seed);
  Draft d;
  LevelDescription& lv = d.level;
  lv.idea = "daily";
  // LevelDifficulty::Estimate starts at 10, so only what lies above that can be spent. The amounts
  // taken off below follow its weights.
  int budget = target - 10;

  const bool colour = target >= 45 && Chance(r, 35);
  if (colour) {
    lv.kind = Chance(r, 50) ? LevelManager::LevelType::ColorMix : LevelManager::LevelType::ColorFill;
    budget -= 25;
  }
  // The 26 leaves at least 2 after the cost of 24. On a colour level, which has already paid 25,
  // this needs a target of 61 or more: 61 - 10 - 25 = 26.
  if (target >= 40 && budget >= 26 && Chance(r, 35)) {
    lv.destroy = true;
    budget -= 24;
  }
  const Op colourOp = lv.kind == LevelManager::LevelType::ColorFill ? Op::ColorFill : Op::ColorMix;

  // Structures and what they add to the estimate: straight plugs only 0, one box 11, one box
  // fed three ways 19, two boxes 29, a chain 36 to 43, three boxes 47.
  enum Structure { Straight, OneBox, Rewired, TwoBoxes, Chain, ThreeBoxes };
  struct Option {
    Structure s;
    int cost;
  };
  std::vector<Option> fits;
  // Costs follow from Estimate's weights: Rewired is one box and two rewires, 11 + 2 * 4 = 19;
  // TwoBoxes is 2 * 11 plus 7 for a second operation, 29; ThreeBoxes is 3 * 11 + 2 * 7 = 47. Keep
  // the rows in rising cost, since the choice below takes the last one that fits.
  const Option all[] = {{Straight, 0},  {OneBox, 11}, {Rewired, 19},
                        {TwoBoxes, 29}, {Chain, 40},  {ThreeBoxes, 47}};
  for (const Option& o : all) {
    if (colour && (o.s == Straight || o.s == Chain || o.s == ThreeBoxes)) continue;
    // Holds back 2 tenths. A target of 40 without extras has a budget of 30, so costs up to 28 fit
    // and Rewired is the largest. A colour level gets OneBox even when it cannot pay, because
    // Straight is closed to it; the budget may then go below zero, and nothing more is added.
    if (o.cost <= std::max(budget - 2, 0) || (colour && o.s == OneBox)) fits.push_back(o);
  }
  if (fits.empty()) fits.push_back({Straight, 0});
  // The most the budget allows, sometimes the one below it.
  const Option chosen = fits[fits.size() - 1 - (fits.size() > 1 && Chance(r, 30) ? 1 : 0)];
  budget -= chosen.cost;

  std::vector<SourceSpec> sources;
  std::vector<LevelDescription::Box> boxes;
  int cars = 2;
  switch (chosen.s) {
    case Straight: {
      // Two or three different volts of 1 to 9 for two cars, so a third source can end up as one
      // no car needs.
      const int n = Pick(r, {2, 3});
      std::vector<int> volts;
      while (static_cast<int>(volts.size()) < n) {
        const int v = r.Range(1, 10);
        if (std::find(volts.begin(), volts.end(), v) == volts.end()) volts.push_back(v);
      }
      for (const int v : volts) sources.push_back({v, std::nullopt, 1});
      for (int i = 0; i < 2; ++i) d.roles.push_back(kStraight);
      break;
    }
    case OneBox:
    case Rewired: {
      const Op op = colour ? colourOp : static_cast<Op>(Pick(r, {0, 1, 2}));
      // Pick deals in ints, so the places are given in tenths: -16 becomes -1.6.
      const double x = chosen.s == Rewired ? 0.0 : Pick(r, {0, -16, 16}) / 10.0;
      boxes.push_back(MakeBox(BoxId(op, 0), op, x, 0.8));
      if (colour) {
        std::vector<int> colours = {0, 1, 2, 3};
        Shuffle(r, colours);
        const int n = chosen.s == Rewired ? 3 : 2;
        for (int i = 0; i < n; ++i) {
          const ColorType c = ColourAt(colours[static_cast<size_t>(i)]);
          sources.push_back({LevelDescription::ColourVolt(c), c, 1});
        }
      } else {
        int a = 0, b = 0;
        VoltsFor(r, op, a, b);
        sources.push_back({a, std::nullopt, 1});
        sources.push_back({b, std::nullopt, 1});
        if (chosen.s == Rewired) {
          int c = 0, e = 0;
          VoltsFor(r, op, c, e);
          // The third source must give new results with the first two. For Remove it lies 2 to 5
          // above the larger volt, so subtracting either one leaves a positive value. Otherwise it
          // comes from a second pair, taking whichever volt is new.
          const int third = op == Op::Remove ? std::max(a, b) + r.Range(2, 6) : (c != a && c != b ? c : e);
          // Last resort when both volts of the second pair repeat the first: with 3 and 5 drawn
          // again as 5 and 3, the third becomes 3 + 5 + 1 = 9, which cannot equal either.
          sources.push_back({third != a && third != b ? third : a + b + 1, std::nullopt, 1});
        }
      }
      d.roles.push_back(static_cast<int>(op));
      d.roles.push_back(static_cast<int>(op));
      if (chosen.s == Rewired) {
        d.roles.push_back(static_cast<int>(op));
        d.rewire = true;
        cars = 3;
      }
      break;
    }
    case TwoBoxes: {
      const double x = Chance(r, 50) ? 1.9 : 2.75;
      Op first = colourOp, second = colourOp;
      if (!colour) {
        std::vector<int> ops = {0, 1, 2};
        Shuffle(r, ops);
        first = static_cast<Op>(ops[0]);
        second = static_cast<Op>(ops[1]);
      }
      boxes.push_back(MakeBox(BoxId(first, 0), first, -x, 0.8));
      boxes.push_back(MakeBox(BoxId(second, 1), second, x, 0.8));
      if (colour) {
        // Three colours, the middle one feeding both boxes.
        std::vector<int> colours = {0, 1, 2, 3};
        Shuffle(r, colours);
        for (int i = 0; i < 3; ++i) {
          const ColorType c = ColourAt(colours[static_cast<size_t>(i)]);
          // The shared colour gets two plugs so that both boxes can be wired at the same time.
          sources.push_back({LevelDescription::ColourVolt(c), c, i == 1 ? 2 : 1});
        }
        d.rewire = true;  // one operation: the two boxes' cars differ only by their volts
      } else {
        int a = 0, b = 0;
        // Both boxes take the same two volts, so the pair must also suit the second operation and
        // give a different value there: 2 and 6 make 8 as a sum and 12 as a product. If no pair
        // passes in 32 tries, the last one drawn stays.
        for (int guard = 0; guard < 32; ++guard) {
          VoltsFor(r, first, a, b);
          const int v1 = LevelModel::Combine(first, a, b), v2 = LevelModel::Combine(second, a, b);
          if (v2 >= 1 && v2 <= 99 && v2 != v1 && v2 != a && v2 != b) break;
        }
        // Two plugs each, one for either box, so both can stay wired from car to car.
        sources.push_back({a, std::nullopt, 2});
        sources.push_back({b, std::nullopt, 2});
      }
      d.roles.push_back(static_cast<int>(first));
      d.roles.push_back(static_cast<int>(second));
      d.roles.push_back(static_cast<int>(first));
      d.roles.push_back(static_cast<int>(second));
      cars = 4;
      break;
    }
    case Chain: {
      // The first box's output into the second box, as in the authored chains.
      const int pick = r.Range(0, 3);
      const Op first = pick == 0 ? Op::Additive : pick == 1 ? Op::Remove : Op::Multiplier;
      const Op second = first == Op::Multiplier ? Op::Additive : Op::Multiplier;
      // The different z of the two boxes matters beyond looks: SlotSets recognises a chain by it.
      // Side-by-side boxes must therefore share one z.
      boxes.push_back(MakeBox(BoxId(first, 0), first, 1.6, -0.6));
      boxes.push_back(MakeBox(BoxId(second, 1), second, -1.5, 1.6));
      int a = 0, b = 0, c = 0;
      // Looks for a final value of two digits with a third volt unlike the first two. Adding 2 and
      // 3 and then multiplying by 4 gives 20 and passes.
      for (int guard = 0; guard < 64; ++guard) {
        VoltsFor(r, first, a, b);
        c = r.Range(2, 8);
        const int v = LevelModel::Combine(second, LevelModel::Combine(first, a, b), c);
        if (v >= 10 && v <= 99 && c != a && c != b) break;
      }
      sources.push_back({a, std::nullopt, 1});
      sources.push_back({b, std::nullopt, 1});
      sources.push_back({c, std::nullopt, 1});
      d.roles.push_back(kChain);
      d.roles.push_back(kChain);
      break;
    }
    case ThreeBoxes: {
      std::vector<int> ops = {0, 1, 2};
      Shuffle(r, ops);
      const double xs[3] = {-2.6, 0.0, 2.6};
      const double zs[3] = {0.3, 1.4, 0.3};
      for (int i = 0; i < 3; ++i)
        boxes.push_back(MakeBox(BoxId(static_cast<Op>(ops[static_cast<size_t>(i)]), i),
                                static_cast<Op>(ops[static_cast<size_t>(i)]), xs[i], zs[i]));
      int a = 0, b = 0;
      // One pair must serve all three operations. 2 and 4 fail because their difference is 2
      // again; 2 and 5 pass with 7, 3 and 10. Since b is at least a + 2, the difference is
      // positive.
      for (int guard = 0; guard < 64; ++guard) {
        a = r.Range(2, 6);
        b = r.Range(a + 2, 10);
        const int s = a + b, m = b - a, x = a * b;
        if (s != x && m != a && m != b && x <= 99) break;
      }
      // Three plugs each, one for each box.
      sources.push_back({a, std::nullopt, 3});
      sources.push_back({b, std::nullopt, 3});
      for (const int op : ops) d.roles.push_back(op);
      cars = 3;
      break;
    }
  }

  // Spend what is left: more cars (3 each), a second lot (4), a plug taken straight (a car, 3),
  // a distractor source (5), counting a few tenths for the waits more cars bring.
  int lots = 1;
  int plugs = 0;
  for (const SourceSpec& s : sources) plugs += s.plugs;
  const int maxLots = chosen.s == ThreeBoxes ? 3 : 2;
  // Each turn draws one kind of addition; if its conditions fail, the turn is lost and nothing is
  // spent. The eight turns bound the loop even when nothing more can be added. A cost may
  // overshoot what is left, which simply ends the spending.
  for (int guard = 0; guard < 8 && budget >= 3; ++guard) {
    const int what = r.Range(0, 4);
    if (what == 0 && cars < 5) {
      // Copies the role of a car already there, so the new car needs no new structure. Roles and
      // `cars` must grow together, because ChooseTargets makes one target per role.
      d.roles.push_back(d.roles[static_cast<size_t>(r.Range(0, static_cast<int>(d.roles.size())))]);
      ++cars;
      budget -= 3 + (lots > 1 ? 2 : 0);
    } else if (what == 1 && lots < maxLots && lots < cars && budget >= 4) {
      ++lots;
      budget -= 4 + (cars > 3 ? 3 : 0);
    } else if (what == 2 && cars < 5 && chosen.s != Straight && !colour && plugs < 7) {
      // A plug of a box's source taken straight to a car, with a plug of its own.
      SourceSpec& s = sources[static_cast<size_t>(r.Range(0, static_cast<int>(sources.size())))];
      // The extra plug lets this car be served without pulling a plug out of a box. The limit of
      // seven counts plugs over all sources.
      ++s.plugs;
      ++plugs;
      d.roles.push_back(kStraight);
      ++cars;
      budget -= 3;
    } else if (what == 3 && budget >= 5 && plugs < 7 && target >= 40) {
      SourceSpec extra;
      // A colour distractor must be a colour not used yet, and its volt follows from it. When
      // several are free, the last one wins. With all four taken, the turn passes without cost.
      if (colour) {
        for (int c = 0; c < 4; ++c) {
          bool used = false;
          for (const SourceSpec& s : sources) used = used || (s.colour && *s.colour == ColourAt(c));
          if (!used) extra.colour = ColourAt(c);
        }
        if (!extra.colour) continue;
        extra.volt = LevelDescription::ColourVolt(*extra.colour);
      } else {
        extra.volt = r.Range(1, 10);
        bool clash = false;
        for (const SourceSpec& s : sources) clash = clash || s.volt == extra.volt;
        if (clash) continue;
      }
      sources.insert(sources.begin() + r.Range(0, static_cast<int>(sources.size()) + 1), extra);
      ++plugs;
      budget -= 5;
    }
  }
  if (chosen.s == ThreeBoxes) lots = std::max(lots, 2);
  lots = std::min(lots, cars);

  // Sources left to right in a random order, named A, B, C, ... in that order.
  std::vector<int> order(sources.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  Shuffle(r, order);
  for (size_t i = 0; i < order.size(); ++i) {
    const SourceSpec& s = sources[static_cast<size_t>(order[i])];
    LevelDescription::Source source;
    source.id = std::string(1, static_cast<char>('A' + i));
    source.volt = s.volt;
    source.colour = s.colour;
    source.plugs = s.plugs;
    lv.sources.push_back(source);
  }
  lv.boxes = boxes;
  lv.lots = lots;
  Shuffle(r, d.roles);
  // The level's idea comes first: a box's car before any plug taken straight, so the boxes are
  // wired (and their sockets filled) before straight plugs pass them.
  const auto first = std::find_if(d.roles.begin(), d.roles.end(), [](int role) { return role != kStraight; });
  // Rotation keeps the cyclic order: straight, sum, straight, product becomes sum, straight,
  // product, straight. A draft with only straight roles is left as it is.
  if (first != d.roles.end()) std::rotate(d.roles.begin(), first, d.roles.end());
  return d;
}

struct Slot {
  double x;
  double z;
};
/// The places the authored levels give their boxes, by number of boxes, one set per row.
std::vector<std::vector<Slot>> SlotSets(const LevelDescription& level) {
  // MakeDraft puts side-by-side boxes at one z and chained ones at two, so comparing z is enough
  // to tell them apart.
  const bool chain = level.boxes.size() == 2 && level.boxes[0].z.value != level.boxes[1].z.value;
  switch (level.boxes.size()) {
    case 1:
      return {{{0.0, 0.8}}, {{-1.6, 0.8}},  {{1.6, 0.8}}, {{-1.9, 0.8}},
              {{1.9, 0.8}}, {{-2.75, 0.8}}, {{2.75, 0.8}}};
    case 2:
      if (chain) return {{{1.6, -0.6}, {-1.5, 1.6}}, {{-1.6, -0.6}, {1.5, 1.6}}};
      return {{{-1.9, 0.8}, {1.9, 0.8}}, {{-2.75, 0.8}, {2.75, 0.8}}};
    case 3:
      return {{{-2.6, 0.3}, {0.0, 1.4}, {2.6, 0.3}}, {{-2.6, 0.3}, {0.0, 0.3}, {2.6, 0.3}}};
    default:
      // One empty set, not an empty list: a level without boxes still needs one pass through the
      // loop over sets in Rearrange to have its source orders checked.
      return {{}};
  }
}

/// The same level with its sources in another order left to right and its boxes in other
/// places of the authored slots, its plan renamed to match, for the first arrangement whose
/// layout passes; false when none does. Sources keep the names A, B, C, ... left to right.
bool Rearrange(LevelDescription& level) {
  // Starts sorted, as std::next_permutation needs to visit all orders before it returns false. The
  // present source order comes first, so box moves are tried before sources trade places.
  std::vector<int> sources(level.sources.size());
  for (size_t i = 0; i < sources.size(); ++i) sources[i] = static_cast<int>(i);
  const std::vector<std::vector<Slot>> sets = SlotSets(level);
  do {
    std::map<std::string, std::string> rename;
    LevelDescription moved = level;
    for (size_t i = 0; i < sources.size(); ++i) {
      const LevelDescription::Source& from = level.sources[static_cast<size_t>(sources[i])];
      LevelDescription::Source& to = moved.sources[i];
      to = from;
      to.id = std::string(1, static_cast<char>('A' + i));
      // Maps old plug names to new ones. If A and B trade places, A1 becomes B1 and B1 becomes A1;
      // looking each step up once in the map keeps the two from being renamed into each other.
      for (int k = 1; k <= from.plugs; ++k) rename[from.id + std::to_string(k)] = to.id + std::to_string(k);
    }
    for (LevelDescription::Step& step : moved.plan) {
      // A box's output is named by its id alone and is not in the map, so it stays. Boxes keep
      // their ids when they move, so a step's `box` needs no change either.
      const auto it = rename.find(step.plug);
      if (it != rename.end()) step.plug = it->second;
    }
    for (const std::vector<Slot>& set : sets) {
      std::vector<int> boxes(level.boxes.size());
      for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = static_cast<int>(i);
      do {
        for (size_t b = 0; b < boxes.size() && b < set.size(); ++b) {
          moved.boxes[b].x = Number{set[static_cast<size_t>(boxes[b])].x, true};
          moved.boxes[b].z = Number{set[static_cast<size_t>(boxes[b])].z, true};
        }
        // `level` is written only here, so a failed search leaves the caller's level untouched.
        if (LevelLayout::Check(moved, "").empty()) {
          level = moved;
          return true;
        }
      } while (std::next_permutation(boxes.begin(), boxes.end()));
    }
  } while (std::next_permutation(sources.begin(), sources.end()));
  return false;
}

}  // namespace

// What Prove gathers about one candidate. `root` is a live object in the scene: whoever holds the
// Proof must Drop it or hand it on in a Result. Copies share the pointer, so only one of them may
// destroy it. `difficulty` is filled only when the proof succeeds.
struct LevelGenerator::Proof {
  engine::GameObject* root = nullptr;
  std::string text;
  LevelDifficulty difficulty;
};

LevelGenerator::LevelGenerator(engine::Scene& scene, const GameManager* manager,
                               const InteractionController* interaction)
    : _scene(scene), _manager(manager), _interaction(interaction) {}

// The parts alone, without targets or plan. The clamp matches Generate's, so both draft the same
// parts for the same seed and target.
LevelDescription LevelGenerator::PickParts(uint64_t seed, int targetTenths) {
  return MakeDraft(seed, std::clamp(targetTenths, kMinTarget, kMaxTarget)).level;
}

LevelDescription LevelGenerator::Fallback() {
  // "Add or multiply?": two boxes side by side, a sum and a product from the same two sources.
  LevelDescription lv;
  lv.idea = "add or multiply? (the hand-made stand-in)";
  // 2 V and 6 V give 8 as a sum and 12 as a product, the two values the cars ask for in turn. Two
  // plugs per source let both boxes stay wired. The plan is left empty, since Prove writes it.
  lv.sources = {{"A", 2, std::nullopt, 2}, {"B", 6, std::nullopt, 2}};
  lv.boxes = {MakeBox("P", Op::Additive, -1.9, 0.8), MakeBox("X", Op::Multiplier, 1.9, 0.8)};
  lv.lots = 2;
  lv.targets = {12, 8, 12, 8};
  return lv;
}

// Takes the pointer by reference and clears it, so a second call does nothing. Null is accepted.
void LevelGenerator::Drop(engine::GameObject*& root) {
  if (root) _scene.DestroyImmediate(*root);
  root = nullptr;
}

// Gives the drafted cars their volts. It returns false with `why` set when the parts do not load
// or when a role has no volt to offer; the level may be partly filled by then.
bool LevelGenerator::ChooseTargets(uint64_t seed, int targetTenths, LevelDescription& level,
                                   std::string& why) {
  const Draft draft = MakeDraft(seed, targetTenths);
  level = draft.level;
  // The parts alone, loaded, tell which volts they make and how simply.
  const std::string text = LevelBuilder::Text(level, "Parts");
  engine::LoadResult loaded = engine::SceneFile::LoadTemplateText(_scene, "generated parts", text);
  if (!loaded.ok()) {
    why = loaded.errors.empty() ? "the parts do not load" : loaded.errors.front();
    return false;
  }
  engine::GameObject* root = loaded.roots[0];
  const LevelModel model = LevelModel::Build(*root, _manager, _interaction);
  const LevelSolver solver(model);
  std::vector<std::vector<int>> byRole(6);  // kStraight, four box operations (colour ops as one), kChain
  // Maps a role to its list: straight to 0, operations 0 to 2 to lists 1 to 3, higher operation
  // values to 4, a chain to 5.
  auto slot = [](int role) { return role == kStraight ? 0 : role == kChain ? 5 : std::min(role, 3) + 1; };
  for (const int v : solver.Reachable()) {
    if (v < 1 || v > 99) continue;
    // On a colour level a car can only ask for a volt that the manager has a colour for. Without a
    // manager this filter is off.
    if (level.kind != LevelManager::LevelType::Default && _manager && !_manager->voltColor.count(v)) continue;
    const Recipe* r = solver.Simplest(v);
    if (!r) continue;
    // A volt is filed under its simplest recipe. One that a plug already gives counts as straight
    // even if a box makes it too, so a box's car is not handed a volt that needs no box.
    int role = kStraight;
    if (r->kind == Recipe::Kind::Box && r->depth == 1)
      role = static_cast<int>(model.boxes[static_cast<size_t>(r->box)].op);
    else if (r->kind == Recipe::Kind::Box && r->depth >= 2)
      role = kChain;
    else if (r->kind != Recipe::Kind::Plug)
      continue;
    byRole[static_cast<size_t>(slot(role))].push_back(v);
  }
  // The model was built from this root, so drop it only after the volts are sorted. From here on
  // only plain numbers are used.
  Drop(root);

  // A stream of its own, so these draws do not depend on how many MakeDraft made.
  engine::RandomStream r(seed ^ 0x9e3779b97f4a7c15ULL);
  std::vector<std::vector<int>> given(6);
  for (const int role : draft.roles) {
    const std::vector<int>& options = byRole[static_cast<size_t>(slot(role))];
    std::vector<int>& before = given[static_cast<size_t>(slot(role))];
    std::vector<int> fresh;
    for (const int v : options)
      if (std::find(before.begin(), before.end(), v) == before.end()) fresh.push_back(v);
    int volt = 0;
    // A rewired draft takes a volt not given yet as long as there is one. Other cars repeat an
    // earlier volt in 60 of 100 cases, or when nothing is fresh, and otherwise draw from the full
    // list. With 8 and 12 on offer and 8 already given, 8 comes again with a chance of 0.6 + 0.4 /
    // 2 = 0.8.
    if (draft.rewire && role != kStraight && !fresh.empty()) {
      volt = fresh[static_cast<size_t>(r.Range(0, static_cast<int>(fresh.size())))];
    } else if (!before.empty() && (fresh.empty() || Chance(r, 60))) {
      volt = before[static_cast<size_t>(r.Range(0, static_cast<int>(before.size())))];
    } else if (!options.empty()) {
      volt = options[static_cast<size_t>(r.Range(0, static_cast<int>(options.size())))];
    } else {
      why = "its parts make no volt for a car of one of its roles";
      return false;
    }
    before.push_back(volt);
    level.targets.push_back(volt);
  }
  return true;
}

// Writes the plan into `level` and may also rearrange it. On failure `why` holds the first fault
// and `proof.root` may still be loaded; the caller must drop it.
bool LevelGenerator::Prove(LevelDescription& level, const std::string& rootName, Proof& proof,
                           std::string& why, bool rearranged) {
  proof.text = LevelBuilder::Text(level, rootName);
  engine::LoadResult loaded = engine::SceneFile::LoadTemplateText(_scene, rootName, proof.text);
  if (!loaded.ok()) {
    why = loaded.errors.empty() ? "the level does not load" : loaded.errors.front();
    return false;
  }
  proof.root = loaded.roots[0];
  const LevelModel model = LevelModel::Build(*proof.root, _manager, _interaction);
  if (!model.faults.empty()) {
    why = model.faults.front();
    return false;
  }
  LevelSolver solver(model);
  std::vector<CarPlan> plans;
  std::vector<std::string> problems;
  if (!solver.Solve(plans, problems)) {
    why = problems.empty() ? "no plan charges every car" : problems.front();
    return false;
  }
  // The plan the bot plays, in the description's names, must win in the puzzle model and keep
  // to the layout rules.
  std::vector<std::string> sourceIds, boxIds;
  for (const LevelDescription::Source& s : level.sources) sourceIds.push_back(s.id);
  for (const LevelDescription::Box& b : level.boxes) boxIds.push_back(b.id);
  // PlayOrder is given these names as plain lists beside the model, so the counts must agree
  // before the plan can be put into the description's names.
  if (sourceIds.size() != model.sources.size() || boxIds.size() != model.boxes.size()) {
    why = "the loaded level does not hold the described sources and boxes";
    return false;
  }
  level.plan = LevelSolver::PlayOrder(model, plans, sourceIds, boxIds);
  std::vector<std::string> faults = level.CheckPlan();
  for (const int v : level.targets)
    if (v < 1 || v > 99) faults.push_back("a car needs " + std::to_string(v) + " V: not one or two digits");
  std::vector<std::string> layout = LevelLayout::Check(level, rootName);
  // Tried only when the layout is the sole fault, since moving parts cannot mend a wrong plan or
  // volt. `rearranged` limits this to one round.
  if (faults.empty() && !layout.empty() && !rearranged && Rearrange(level)) {
    // Another arrangement keeps the plan's paths clear: prove that one from the start.
    _scene.DestroyImmediate(*proof.root);
    // The old root and its text describe the old places, so both are made anew. `model` and
    // `plans` here belong to the destroyed root and must not be used after this point.
    proof.root = nullptr;
    return Prove(level, rootName, proof, why, true);
  }
  for (std::string& f : layout) faults.push_back(std::move(f));
  if (!faults.empty()) {
    why = faults.front();
    return false;
  }
  proof.difficulty = LevelDifficulty::Estimate(model, plans);
  return true;
}

// Tries seed, seed + 1 and so on, and stops at the first candidate within kTolerance. If none is
// that close, the nearest one that passed is still a success. The root in the result stays loaded
// for the caller.
LevelGenerator::Result LevelGenerator::Generate(uint64_t seed, int targetTenths,
                                                const std::string& rootName) {
  const int target = std::clamp(targetTenths, kMinTarget, kMaxTarget);
  Result result;
  Proof best;
  int bestMiss = 0;
  for (int k = 0; k < kMaxTries; ++k) {
    const uint64_t candidate = seed + static_cast<uint64_t>(k);
    ++result.tries;
    LevelDescription level;
    std::string why;
    Proof proof;
    if (!ChooseTargets(candidate, target, level, why) || !Prove(level, rootName, proof, why)) {
      Drop(proof.root);
      ++result.discarded;
      result.faults.push_back("seed " + std::to_string(candidate) + ": " + why);
      continue;
    }
    const int miss = std::abs(proof.difficulty.tenths - target);
    // A null root means nothing has passed yet, so the starting value of `bestMiss` is not
    // compared. Ties keep the earlier candidate: with a target of 50, a 57 found first stays ahead
    // of a later 43.
    if (!best.root || miss < bestMiss) {
      Drop(best.root);
      best = proof;
      bestMiss = miss;
      result.description = level;
      result.seed = candidate;
    } else {
      // Passed but farther off. It must leave the scene, yet it does not count as discarded.
      Drop(proof.root);
    }
    if (miss <= kTolerance) break;
  }
  if (best.root) {
    result.ok = true;
    result.root = best.root;
    result.text = best.text;
    result.difficulty = best.difficulty;
    return result;
  }
  engine::Log::Warning("daily puzzle: no candidate of seed " + std::to_string(seed) + " passed in " +
                       std::to_string(kMaxTries) + " tries (" +
                       (result.faults.empty() ? std::string("none made") : result.faults.back()) +
                       "); the hand-made level stands in");
  result.fallback = true;
  const Result fallback = ProveLevel(Fallback(), rootName);
  // Copied field by field so that the tries, discards and faults of the search stay in the result.
  result.ok = fallback.ok;
  result.description = fallback.description;
  result.root = fallback.root;
  result.text = fallback.text;
  result.difficulty = fallback.difficulty;
  if (!fallback.ok)
    engine::Log::Error("daily puzzle: the hand-made level fails too: " +
                       (fallback.faults.empty() ? std::string("?") : fallback.faults.front()));
  return result;
}

LevelGenerator::Result LevelGenerator::ProveLevel(const LevelDescription& level,
                                                  const std::string& rootName) {
  Result result;
  result.tries = 1;
  result.description = level;
  std::string why;
  Proof proof;
  // Works on the copy in the result, so the returned description carries the plan found, and
  // perhaps new places and source names, while the caller's level stays as it was.
  if (Prove(result.description, rootName, proof, why)) {
    result.ok = true;
    result.root = proof.root;
    result.text = proof.text;
    result.difficulty = proof.difficulty;
  } else {
    Drop(proof.root);
    result.discarded = 1;
    result.faults.push_back(why);
  }
  return result;
}

}  // namespace Game
