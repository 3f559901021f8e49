#pragma once
// Finds, for each car of a level, a way to make its exact voltage from the level's plugs: a tree
// of plugs and combiner boxes (a box output may feed another box), each plug and box used once.
// Plugs and boxes come back when a car leaves, so cars are served one after another, each with
// its own tree; the queue of cars is simulated to see that each one is served before its
// countdown can run out.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Levels/LevelDescription.h"
#include "game/Levels/LevelModel.h"

namespace Game {

/// One way of making a voltage: a plug, or a box with one or two inputs made the same way.
struct Recipe {
  enum class Kind { Plug, Box, PassThrough };
  Kind kind = Kind::Plug;
  int value = 0;
  /// Plugs (bits 0..) and boxes (bits after the plugs) this recipe takes.
  uint64_t used = 0;
  int plug = -1;  ///< LevelModel::plugs index (Kind::Plug)
  int box = -1;   ///< LevelModel::boxes index (Kind::Box, Kind::PassThrough)
  int in0 = -1;   ///< recipe seated in input 0 (input 0 alone for PassThrough)
  int in1 = -1;   ///< recipe seated in input 1 (Kind::Box)
  int seats = 1;  ///< plugs carried to a socket, the final one into the car included
  int depth = 0;  ///< boxes on the longest path: each switches on 0.6 s after its inputs
};

/// One plug carried into one socket: a step of a plan, in the order the bot does them.
struct Seating {
  CableEndPoint* plug = nullptr;
  int box = -1;      ///< the box whose input takes it; -1 for the car
  int input = 0;     ///< 0 or 1
  std::string text;  ///< "source A plug 2 → box 1 input 0"
};

struct CarPlan {
  bool found = false;
  int volt = 0;
  std::vector<Seating> steps;
  int depth = 0;
  /// Seconds the car waits parked before its charge starts, in the simulated queue.
  float worstWait = 0.0f;
};

class LevelSolver {
 public:
  /// Seconds the bot needs to carry one plug into a socket and see it settle.
  static constexpr float kSeatSeconds = 0.7f;
  /// Largest value the search follows (products beyond it are never a car's number).
  static constexpr int kMaxValue = 10000;

  explicit LevelSolver(const LevelModel& model);

  /// A plan for every car, in order; false when some car has none or may time out, with the
  /// reasons in `problems`.
  bool Solve(std::vector<CarPlan>& plans, std::vector<std::string>& problems);

  /// The plan's steps as one line: "car 2 (12 V): ..., box 1 output → car".
  static std::string Describe(int carNumber, const CarPlan& plan);
  /// Every voltage some recipe makes, sorted.
  std::vector<int> Reachable() const;
  /// The simplest recipe for `volt` (fewest plugs carried, then fewest boxes waited for), or
  /// nullptr when none makes it.
  const Recipe* Simplest(int volt) const;
  /// The boxes (bits of LevelModel::boxes) a recipe takes.
  uint64_t BoxesOf(const Recipe& recipe) const { return recipe.used >> _model.plugs.size(); }

  /// The plans played the way the bot plays them, as the steps of a level description: before
  /// each car the box inputs in its plan's way are pulled out (a plug the plan wants elsewhere,
  /// or any plug the plan does not keep in a box it uses), then the plan's plugs are seated
  /// bottom-up, the last into the car. Source plugs are named by `sourceIds` (one per
  /// LevelModel::sources entry) and their number, box outputs by `boxIds`.
  static std::vector<LevelDescription::Step> PlayOrder(const LevelModel& model, const std::vector<CarPlan>& plans,
                                                       const std::vector<std::string>& sourceIds,
                                                       const std::vector<std::string>& boxIds);

 private:
  void Enumerate();
  int Add(const Recipe& r);
  void Flatten(int recipe, int box, int input, std::vector<Seating>& out) const;
  std::string PlugName(const CableEndPoint* plug) const;

  const LevelModel& _model;
  std::vector<Recipe> _recipes;
};

}  // namespace Game
