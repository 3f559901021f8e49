#pragma once
// `chargelot autoplay`: a bot that plays levels of the headless game through the pointer alone,
// the way a player does. It launches the game with the level to play saved, waits for the loading
// screen to hand over to the menu and for the curtain to open, presses TAP TO START, asks the
// checker's solver for a plan, waits for each car to park, rewires the boxes the plan needs
// (pulling out plugs it does not want), carries every plug with a press, a drag and a release at
// the screen points where the plugs and sockets show, waits for the success screen and presses
// NEXT, which builds the next level behind the curtain.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/Cables/CableEndPoint.h"
#include "game/Cables/InteractionController.h"
#include "game/Game/GameState.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/Levels/LevelSolver.h"

namespace tools {

struct AutoplayOptions {
  /// Levels to play, 1-based and inclusive; last 0 means the last level of the list.
  int first = 1;
  int last = 0;
  /// Times the whole range is played, one after another, in the same process.
  int repeat = 1;
  /// When above 0: the daily puzzles of that many days are played instead of the levels, from
  /// `firstDate` ("YYYY-MM-DD"; empty: today).
  int days = 0;
  std::string firstDate;
  float frameSeconds = 1.0f / 60.0f;
  uint64_t seed = 1;
  /// Game seconds a level may take before the bot gives up on it.
  float levelSeconds = 600.0f;
  /// Prints each action as it happens.
  bool verbose = false;
  /// When set, the process's heap allocations so far; the bot then counts those made inside the
  /// game's frames while a level is played (LevelRun::allocations).
  std::function<uint64_t()> allocationCount;
  /// When set, called with true just before each of those counted frames and with false just
  /// after it (`bench levels` records allocation stacks there).
  std::function<void(bool)> countedFrame;
};

/// What one level played to the end gave.
struct LevelRun {
  int level = 0;  ///< 1-based
  std::string name;
  /// Won with every car charged by the bot, and given three stars for it.
  bool won = false;
  int charged = 0;
  /// Stars the win earned (0 when not won).
  int stars = 0;
  int frames = 0;  ///< from the start of gameplay to the success (or failure) screen
  double wallSeconds = 0.0;
  double updateSeconds = 0.0;  ///< wall time spent inside those frames
  /// Heap allocations made inside those frames, and the most made by one of them; 0 unless
  /// AutoplayOptions::allocationCount is set.
  uint64_t allocations = 0;
  uint64_t peakAllocations = 0;
  int allocatingFrames = 0;  ///< frames among those that allocated at all
  std::string why;           ///< what went wrong when not won
};

class Autoplayer {
 public:
  /// Swaps in an in-memory progress store and forces the network reachable until destroyed.
  Autoplayer(const AutoplayOptions& options, std::ostream& out);
  /// Destroys the game, then puts back the store found at construction and the automatic network mode.
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  /// Launches the game with level `options.first` saved and waits for its menu, curtain open.
  bool Start(std::string& error);
  /// Number of levels in the level list.
  int LevelCount() const;
  /// The game being played (nullptr before Start), for tests to look into.
  engine::Scene* GameScene() const { return _game.get(); }
  /// Plays level `level` (1-based) from the menu: TAP TO START, the cars, then NEXT (or RETRY on a
  /// lost level) back to the menu. When the menu does not show that level (a jump in the range, a
  /// level not finished), the game is launched again with `level` saved first.
  LevelRun Play(int level);
  /// Plays the daily puzzle of `date` ("YYYY-MM-DD") from the menu: DAILY, the cars, then NEXT
  /// (or RETRY) back to the menu, where the saved level's own level is built again.
  LevelRun PlayDaily(const std::string& date);

 private:
  bool Launch(int level, std::string& error);
  /// From the menu: presses `button`, serves every car with the solver's plan, and goes back to
  /// the menu from the result screen.
  void PlayFromMenu(const std::string& button, LevelRun& run);
  /// The level the menu builds now, from the saved level number (1-based), or 0 before launch.
  int SavedLevel() const;
  /// In the menu, the curtain open and the level built.
  bool MenuReady() const;
  /// Presses and releases the pointer on the UI object `name` (a button) through the pointer.
  bool Click(const std::string& name);
  /// Clicks `name` until the game leaves `from`, for at most `seconds`.
  bool PressUntilLeft(const std::string& name, GameState from, float seconds);
  void Frame();
  bool WaitFrames(float seconds);
  bool WaitUntil(float seconds, const std::function<bool()>& done);
  bool Serve(class CarController& car, const Game::CarPlan& plan, std::string& why);
  bool Carry(CableEndPoint& plug, AttachPoint& socket, std::string& why);
  bool PullOut(CableEndPoint& plug, std::string& why);
  bool SeatingKept(const Game::Seating& s, const std::vector<Game::Seating>& wanted) const;
  AttachPoint* SocketOf(const Game::Seating& s, class CarController& car) const;
  int BoxOfOutput(const CableEndPoint* plug) const;
  bool ScreenOf(const engine::Vec3& world, engine::Vec2& out) const;

  AutoplayOptions _options;
  std::ostream& _out;
  Game::LevelModel _model;
  /// The store in place before the bot's in-memory one; put back by the destructor.
  std::unique_ptr<engine::KeyValueStore> _savedStore;
  std::unique_ptr<engine::Scene> _game;
  engine::Ref<InteractionController> _interaction;
  int _frames = 0;
  double _updateSeconds = 0.0;
  bool _counting = false;  ///< between TAP TO START and the end of the level
  uint64_t _allocations = 0;
  uint64_t _peakAllocations = 0;
  int _allocatingFrames = 0;
  bool _failed = false;
};

/// Plays the levels (or the daily puzzles) of `options` and prints per level the result and the
/// game time it took. Returns 0 when every level was won with every car charged.
int Autoplay(const AutoplayOptions& options, std::ostream& out);

}  // namespace tools
