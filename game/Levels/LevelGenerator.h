#pragma once
// Levels made from a seed, each proven winnable before anyone sees it: the daily puzzle.
//
// From a seed and a target difficulty the generator picks a level description: its kind
// (plain, colour, explosive), a set of boxes placed in the layout slots the authored levels use,
// the sources with their volts or colours and plug counts, the lots, and the cars' volts, chosen
// among the voltages the level's own plugs and boxes make. LevelBuilder turns it into the level
// template's JSON, which is loaded as a template; the level model and the solver read it from
// its own components and must find a plan that charges every car before its countdown runs out;
// the plan, played the way the bot plays it, must pass the puzzle model and the layout rules
// (LevelLayout). A candidate that fails is discarded and the next seed tried; after kMaxTries a
// hand-made level stands in (logged). Among the candidates that pass, the first whose estimated
// difficulty comes within kTolerance of the target is taken, else the closest.
//
// Every choice is integer arithmetic on RandomStream, every number in the level text comes from
// fixed double arithmetic and LevelJson: the same seed gives the same bytes on every platform.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/Levels/LevelDescription.h"
#include "game/Levels/LevelDifficulty.h"

class GameManager;
class InteractionController;

namespace Game {

class LevelGenerator {
 public:
  /// Candidates made for one level before the hand-made one stands in.
  static constexpr int kMaxTries = 12;
  /// How close (in tenths) an estimate must come to the target to be taken at once.
  static constexpr int kTolerance = 5;
  /// The easiest and the hardest target the generator aims at (tenths).
  static constexpr int kMinTarget = 15;
  static constexpr int kMaxTarget = 90;

  /// What one Generate call made.
  struct Result {
    bool ok = false;  ///< false only when even the hand-made level failed (a broken main scene)
    LevelDescription description;
    std::string text;  ///< the template's JSON
    /// The loaded template (never running), owned by the scene; the caller destroys it.
    engine::GameObject* root = nullptr;
    LevelDifficulty difficulty;
    uint64_t seed = 0;      ///< the seed of the level taken
    int tries = 0;          ///< candidates made
    int discarded = 0;      ///< candidates that failed the proof
    bool fallback = false;  ///< the hand-made level stands in
    /// Why each discarded candidate failed (its first fault).
    std::vector<std::string> faults;
  };

  /// `manager` holds the colour tables and `interaction` the plug layers the proof checks
  /// against (the main scene's); `scene` receives the templates.
  LevelGenerator(engine::Scene& scene, const GameManager* manager, const InteractionController* interaction);

  /// Makes the level for `seed`, aiming at `targetTenths` (clamped to kMinTarget..kMaxTarget);
  /// its root object is named `rootName`.
  Result Generate(uint64_t seed, int targetTenths, const std::string& rootName);

  /// Proves one given level (its targets set) as every candidate is proven: on success the
  /// result holds its template, its text and the plan the bot plays (in `description.plan`).
  Result ProveLevel(const LevelDescription& level, const std::string& rootName);

  /// The parts of the level `seed` gives for `targetTenths`, before its cars are chosen.
  static LevelDescription PickParts(uint64_t seed, int targetTenths);
  /// The hand-made level that stands in when every candidate fails.
  static LevelDescription Fallback();

 private:
  struct Proof;
  /// Builds, loads and proves `level` (its targets set); fills `proof`, or says why not. When the
  /// plan's paths cross a socket, the level is tried once more with its sources and boxes
  /// rearranged so that they do not (unless `rearranged`: this is that try).
  bool Prove(LevelDescription& level, const std::string& rootName, Proof& proof, std::string& why,
             bool rearranged = false);
  /// Chooses the cars' volts for `level` among what its parts make.
  bool ChooseTargets(uint64_t seed, int targetTenths, LevelDescription& level, std::string& why);
  void Drop(engine::GameObject*& root);

  engine::Scene& _scene;
  const GameManager* _manager;
  const InteractionController* _interaction;
};

}  // namespace Game
