#pragma once
// How hard a level plays, estimated from the solver's plan for it: how many boxes the plan needs
// and how deep they chain, how many operations the player must tell apart, how many cars come
// and how many wait at once, how much rewiring goes on between cars, how many plugs are there
// only to mislead, how close the countdown comes, and whether a wrong plug explodes or colours
// must be read too. Calibrated against the 30 authored levels so that it rises with their bands
// (docs/levels.md lists the estimate of each); on a scale of 1 (a plug into a car) to 10.
//
// Integer arithmetic only, so a level estimates the same on every platform and the daily
// puzzle's generator, which aims at an estimate, picks the same level everywhere.

#include <string>
#include <vector>

#include "game/Levels/LevelModel.h"
#include "game/Levels/LevelSolver.h"

namespace Game {

struct LevelDifficulty {
  int boxesUsed = 0;   ///< boxes some car's plan takes
  int chainDepth = 0;  ///< most boxes on one path of a plan (a box output into another box: 2)
  int operations = 0;  ///< kinds of operation the plans use
  int cars = 0;
  int lots = 0;     ///< cars that can wait at once
  int carried = 0;  ///< plugs carried to a socket over the whole level
  /// Times the player must rewire: each other way a box is fed (by other sources or boxes)
  /// beyond its first, and each seat a source must fill beyond the plugs it has.
  int rewires = 0;
  int distractors = 0;  ///< sources no plan uses
  int waitTenths = 0;   ///< the longest a car waits parked for its charge, in tenths of a second
  bool explosive = false;
  bool colour = false;
  /// The estimate in tenths: 10 is 1.0, 100 is 10.0.
  int tenths = 10;

  /// The estimate for a level whose plans the solver found (`plans`, in car order).
  static LevelDifficulty Estimate(const LevelModel& model, const std::vector<CarPlan>& plans);
  /// "4.2".
  static std::string Format(int tenths);
  /// "4.2 (2 boxes, chain 2, 2 ops, 4 cars / 2 lots, 11 plugs carried, 2 rewires, 1 distractor, wait 9.1 s,
  /// explosive)".
  std::string Describe() const;
};

}  // namespace Game
