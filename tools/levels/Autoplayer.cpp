/*
 * Plays the game by queueing pointer events into a headless scene and stepping it one fixed-length
 * frame at a time. Autoplay starts the bot and runs Play or PlayDaily for each entry. Both get the
 * menu up, launching the scene again if need be, and hand over to PlayFromMenu, which models and
 * solves the level just built and calls Serve for one parked car after another. Game time moves
 * through Frame alone, which also keeps the frame counter behind the timeouts and sets _failed
 * when the level is lost. Waits stop early once _failed is set, so it has to be cleared before a
 * new level.
 */
#include "tools/levels/Autoplayer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "game/Cars/CarController.h"
#include "game/Game/DailyPuzzleController.h"
#include "game/Levels/DailyPuzzle.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "game/UI/Panels/FadePanel.h"
#include "engine/core/Random.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;
// Down, move and up must carry the same id, or they would not form one gesture.
constexpr int kFinger = engine::Input::MouseTouchId;

// Looked up afresh on each call because Launch destroys the scene and loads another, so a cached
// pointer would dangle. Null if a link of the chain is missing.
LevelControllerSimple* Levels() {
  GameManager* m = GameManager::Instance();
  GameplayController* gc = m ? m->gameplayController.Get() : nullptr;
  return gc ? gc->levelController.Get() : nullptr;
}

// False while there is no GameManager, so a wait can poll this during a launch.
bool InState(GameState state) {
  const GameManager* m = GameManager::Instance();
  return m && m->CurrentGameState() == state;
}

// A car counts as ready to be served once its canvas shows; one that has left or burned is ruled
// out even if the canvas is still active.
bool Parked(const CarController& car) {
  return car.canvas.Get() && car.canvas->activeSelf() && !car.HasLeft() && !car.IsBurned();
}

}  // namespace

// SetDefault hands back the store it replaces, so one call both installs the in-memory store and
// keeps the old one for the destructor.
Autoplayer::Autoplayer(const AutoplayOptions& options, std::ostream& out)
    : _options(options),
      _out(out),
      _savedStore(engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory())) {
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
}

// The game is destroyed here and not left to the member destructors, which run after this body: by
// then the original store would be back in place, and a save made during teardown would land in
// it.
Autoplayer::~Autoplayer() {
  _game.reset();
  engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
  engine::KeyValueStore::SetDefault(std::move(_savedStore));
}

void Autoplayer::Frame() {
  const bool count = _counting && _options.allocationCount;
  const uint64_t allocations0 = count ? _options.allocationCount() : 0;
  const Clock::time_point t0 = Clock::now();
  if (count && _options.countedFrame) _options.countedFrame(true);
  _game->RunFrame(_options.frameSeconds);
  if (count && _options.countedFrame) _options.countedFrame(false);
  _updateSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  if (count) {
    const uint64_t made = _options.allocationCount() - allocations0;
    _allocations += made;
    _peakAllocations = std::max(_peakAllocations, made);
    _allocatingFrames += made > 0 ? 1 : 0;
  }
  ++_frames;
  // The flag stays set after the state moves on, so a loss seen in one frame still ends the waits
  // that follow.
  if (InState(GameState::FinishFail)) _failed = true;
}

// The time is rounded to whole frames: 2 s at 1/60 s gives 120, and the loop runs up to 121 frames
// before the last check. The condition is tested before _failed and before a frame is run, so one
// that already holds costs no time and succeeds even on a lost level.
bool Autoplayer::WaitUntil(float seconds, const std::function<bool()>& done) {
  const int frames = static_cast<int>(seconds / _options.frameSeconds + 0.5f);
  for (int i = 0; i <= frames; ++i) {
    if (done()) return true;
    if (_failed) return false;
    Frame();
  }
  return done();
}

// Returns false if the level is lost on the way or was lost before the call, in which case no
// frame runs.
bool Autoplayer::WaitFrames(float seconds) {
  const int frames = static_cast<int>(seconds / _options.frameSeconds + 0.5f);
  for (int i = 0; i < frames && !_failed; ++i) Frame();
  return !_failed;
}

bool Autoplayer::Start(std::string& error) {
  return Launch(_options.first, error);
}

// Seed, input and saved level are set before the scene loads, since the game picks its level from
// the saved number and the same seed makes each launch start from the same random sequence. The
// frame and time totals are not reset; they run on over the bot's whole life.
bool Autoplayer::Launch(int level, std::string& error) {
  _interaction.Reset();
  _game.reset();  // the old game goes first: one GameManager at a time
  engine::Random::InitState(_options.seed);
  engine::Input::Reset();
  Save::LevelSaveData::SetLevel(level);
  _game = std::make_unique<engine::Scene>();
  const engine::LoadResult loaded = engine::SceneFile::Load(*_game, "scenes/main.json");
  if (!loaded.ok()) {
    for (const std::string& e : loaded.errors) error += e + "\n";
    return false;
  }
  _interaction = _game->FindObjectOfType<InteractionController>();
  if (!_interaction.Get()) {
    error = "the main scene has no InteractionController: the pointer moves no plug";
    return false;
  }
  if (!Levels()) {
    error = "the main scene has no level list";
    return false;
  }
  // The loading screen hands over to the menu by itself; the curtain then builds the level.
  _failed = false;
  if (!WaitUntil(10.0f, [this] { return MenuReady(); })) {
    error = "the game did not reach the menu with the curtain open and a level built";
    return false;
  }
  return true;
}

// Wraps the saved number into 1..count. With 50 levels, 51 gives (50 % 50 + 50) % 50 + 1 = 1.
// Adding count before the second modulo handles a negative remainder: 0 gives (-1 + 50) % 50 + 1 =
// 50.
int Autoplayer::SavedLevel() const {
  const int count = LevelCount();
  if (!_game || count == 0) return 0;
  const int saved = Save::LevelSaveData::GetLevel();
  return ((saved - 1) % count + count) % count + 1;
}

// A scene without a FadePanel counts as having its curtain open.
bool Autoplayer::MenuReady() const {
  const LevelControllerSimple* levels = Levels();
  const auto* curtain = _game ? _game->FindObjectOfType<UI::Panels::FadePanel>() : nullptr;
  return InState(GameState::Menu) && levels && levels->currentLevel.Get() &&
         (!curtain || curtain->RunningCount() == 0);
}

// True means that the press and release were sent, not that the button reacted, so callers have to
// check the game state. False means there is no such object or it has no RectTransform.
bool Autoplayer::Click(const std::string& name) {
  engine::GameObject* go = _game->Find(name);
  engine::RectTransform* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the rectangle.
  const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
  const engine::Canvas* canvas = nullptr;
  if (auto* g = go->GetComponent<engine::Graphic>()) canvas = g->canvas();
  if (!canvas) canvas = go->GetComponentInParent<engine::Canvas>();
  const engine::Vec2 at = engine::RectTransformUtility::WorldToScreenPoint(
      canvas ? canvas->eventCamera() : nullptr, (corners[0] + corners[2]) * 0.5f);
  // Down and up go into separate frames, so the game sees a held pointer before the release.
  engine::Input::QueuePointerDown(kFinger, at.x, at.y);
  Frame();
  engine::Input::QueuePointerUp(kFinger, at.x, at.y);
  Frame();
  return true;
}

// Clicks again and again, since one press may go unheard. A click takes two frames and up to six
// more follow, so a press repeats every eight frames: about 15 tries in 2 s at 60 frames a second.
// A missing button ends it at once.
bool Autoplayer::PressUntilLeft(const std::string& name, GameState from, float seconds) {
  // A screen that is still fading in, or a curtain still running, lets the press through to nothing.
  const int limit = _frames + static_cast<int>(seconds / _options.frameSeconds);
  while (_frames < limit) {
    if (!InState(from)) return true;
    if (!Click(name)) return false;
    if (!InState(from)) return true;
    for (int i = 0; i < 6 && InState(from); ++i) Frame();
  }
  return !InState(from);
}

int Autoplayer::LevelCount() const {
  const LevelControllerSimple* levels = Levels();
  return levels ? static_cast<int>(levels->levels.size()) : 0;
}

// False without a camera, leaving `out` alone, or for a point behind the camera, where `out` is
// still written but is no place to press.
bool Autoplayer::ScreenOf(const engine::Vec3& world, engine::Vec2& out) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vec3 p = camera->WorldToScreenPoint(world);
  out = engine::Vec2(p.x, p.y);
  return p.z > 0.0f;
}

// Gives the box that feeds a plug, or -1 for a plug that is no box's output.
int Autoplayer::BoxOfOutput(const CableEndPoint* plug) const {
  for (size_t b = 0; b < _model.boxes.size(); ++b)
    if (_model.boxes[b].output == plug) return static_cast<int>(b);
  return -1;
}

// A negative box index in a seating stands for the car's own socket, which is why the car is
// passed in.
AttachPoint* Autoplayer::SocketOf(const Game::Seating& s, CarController& car) const {
  return s.box < 0 ? car.attachPoint.Get() : _model.boxes[static_cast<size_t>(s.box)].inputs[s.input];
}

// A box input already holding the plug the plan wants keeps it, as long as what feeds that plug
// is kept too: a box reads its inputs only when they go in and when it switches on.
bool Autoplayer::SeatingKept(const Game::Seating& s, const std::vector<Game::Seating>& wanted) const {
  // The seat in the car is never kept, so that step of a plan is always carried out.
  if (s.box < 0) return false;
  const AttachPoint* socket = _model.boxes[static_cast<size_t>(s.box)].inputs[s.input];
  if (!socket || socket->cableEndPoint.Get() != s.plug) return false;
  const int feeder = BoxOfOutput(s.plug);
  if (feeder < 0) return true;
  // For a box output, the whole feeding box must match the plan: an input the plan fills is
  // checked recursively, and an input the plan does not fill must be empty. If the plan fills only
  // input 0, a plug left in input 1 makes the answer false, because it would change what the box
  // gives. The recursion relies on the plan's boxes not feeding each other in a circle.
  for (int k = 0; k < 2; ++k) {
    const AttachPoint* input = _model.boxes[static_cast<size_t>(feeder)].inputs[k];
    const Game::Seating* into = nullptr;
    for (const Game::Seating& w : wanted)
      if (w.box == feeder && w.input == k) into = &w;
    if (!into ? input->cableEndPoint.Get() != nullptr : !SeatingKept(*into, wanted)) return false;
  }
  return true;
}

// Expects a seated plug. A press and release without a drag detaches it, and `isAttached` is read
// afterwards as proof. If the level is lost in the closing wait, false comes back with `why`
// unset.
bool Autoplayer::PullOut(CableEndPoint& plug, std::string& why) {
  if (!WaitUntil(2.0f, [&] { return plug.canMove && !plug.IsSettling(); })) {
    why = "a seated plug never became movable";
    return false;
  }
  engine::Vec2 at{0.0f};
  if (!ScreenOf(plug.transform().position(), at)) {
    why = "a plug to pull out is behind the camera";
    return false;
  }
  engine::Input::QueuePointerDown(kFinger, at.x, at.y);
  Frame();
  engine::Input::QueuePointerUp(kFinger, at.x, at.y);
  Frame();
  if (plug.isAttached) {
    why = "pressing on the plug \"" + plug.gameObject().name + "\" did not pull it out";
    return false;
  }
  // Its collider is off for 0.5 s and it flies home: wait before touching it again.
  return WaitFrames(0.6f);
}

bool Autoplayer::Carry(CableEndPoint& plug, AttachPoint& socket, std::string& why) {
  // A plug that has just been pulled out has its collider off for a while, and a press then would
  // find nothing to pick up.
  if (!WaitUntil(2.0f, [&] {
        return plug.canMove && !plug.isAttached && plug.collider.Get() && plug.collider->enabled();
      })) {
    why = "the plug \"" + plug.gameObject().name + "\" never came free";
    return false;
  }
  engine::Vec2 from{0.0f};
  if (!ScreenOf(plug.transform().position(), from)) {
    why = "the plug \"" + plug.gameObject().name + "\" is behind the camera";
    return false;
  }
  engine::Input::QueuePointerDown(kFinger, from.x, from.y);
  Frame();
  if (!_interaction->HasObject()) {
    // The pointer is released on this path too, so that the next gesture does not begin with the
    // finger still down.
    engine::Input::QueuePointerUp(kFinger, from.x, from.y);
    Frame();
    why = "a press on the plug \"" + plug.gameObject().name + "\" did not pick it up";
    return false;
  }
  // The plug keeps its offset from the ground point under the finger: move the finger by the
  // ground distance from the plug to the socket.
  const engine::Camera* camera = engine::Camera::main();
  const engine::Ray ray = camera->ScreenPointToRay(from);
  const auto ground = engine::Physics::Raycast(ray.origin, ray.direction, 1000.0f, _interaction->groundLayer,
                                               engine::QueryTriggerInteraction::Ignore);
  const engine::Vec3 g0 = ground ? ground->point : engine::Vec3(0.0f);
  // Worked example: plug at (1, 0.5, 2), ground hit at (1.2, 0, 2.4), socket at (4, 0.5, 3). The
  // offset is (3, 0, 1), so the finger goes to the screen point of (4.2, 0, 3.4). Height is
  // dropped because the finger's point moves along the ground.
  engine::Vec3 offset = socket.transform().position() - plug.transform().position();
  offset.y = 0.0f;
  engine::Vec2 to{0.0f};
  ScreenOf(g0 + offset, to);
  // One quick stroke: a slow one could brush past another empty socket on the way.
  engine::Input::QueuePointerMove(kFinger, to.x, to.y);
  Frame();
  // The socket's claim is noted first, then the interaction gets up to 0.6 s to let go of the plug
  // by itself. The release is sent whether or not the claim came, and only then is a failure
  // reported, so the pointer is up on return either way.
  const bool claimed = WaitUntil(0.5f, [&] { return socket.cableEndPoint.Get() == &plug; });
  WaitUntil(0.6f, [&] { return !_interaction->HasObject(); });
  engine::Input::QueuePointerUp(kFinger, to.x, to.y);
  Frame();
  if (!claimed) {
    why = "the socket \"" + socket.gameObject().name + "\" did not take the plug \"" +
          plug.gameObject().name + "\"";
    return false;
  }
  // Waits until the seated plug can move again, so a later PullOut or Carry finds it ready. A
  // timeout here leaves `why` unset; PlayFromMenu then fills in a general reason.
  return WaitUntil(1.0f, [&] { return plug.canMove; });
}

bool Autoplayer::Serve(CarController& car, const Game::CarPlan& plan, std::string& why) {
  // Pull out what stands in the plan's way, then seat the rest bottom-up. A box input goes when
  // its plug is wanted elsewhere or its box is part of the plan and the plan does not keep it
  // there; a box the plan leaves alone keeps its plugs, as a player leaves them (the sockets they
  // fill claim nothing on the way).
  std::vector<bool> kept(plan.steps.size(), false);
  // Worked out for all steps before the first plug is pulled, because SeatingKept reads the
  // sockets as they are now and the loop below changes them.
  for (size_t i = 0; i < plan.steps.size(); ++i) kept[i] = SeatingKept(plan.steps[i], plan.steps);
  for (size_t b = 0; b < _model.boxes.size(); ++b) {
    const Game::ModelBox& box = _model.boxes[b];
    bool used = false;
    // A box is part of the plan if a step fills one of its inputs or seats its output plug
    // somewhere.
    for (const Game::Seating& s : plan.steps) used |= s.box == static_cast<int>(b) || s.plug == box.output;
    for (int k = 0; k < 2; ++k) {
      CableEndPoint* in = box.inputs[k] ? box.inputs[k]->cableEndPoint.Get() : nullptr;
      if (!in) continue;
      bool keep = false;
      bool wanted = false;
      for (size_t i = 0; i < plan.steps.size(); ++i) {
        keep |= kept[i] && plan.steps[i].plug == in && box.inputs[k] == SocketOf(plan.steps[i], car);
        wanted |= plan.steps[i].plug == in;
      }
      // Example: a box outside the plan holds a plug that the plan needs in the car. `used` is
      // false but `wanted` is true, so the plug comes out. Were it not wanted, it would stay.
      if (!keep && (used || wanted) && !PullOut(*in, why)) return false;
    }
  }
  std::map<int, int> lastSeatFrame;  // box -> frame its last input went in
  for (size_t i = 0; i < plan.steps.size(); ++i) {
    if (kept[i]) continue;
    const Game::Seating& s = plan.steps[i];
    const int feeder = BoxOfOutput(s.plug);
    // A feeder without an entry received no input during this call, so there is no switching on to
    // wait for.
    if (feeder >= 0 && lastSeatFrame.count(feeder)) {
      // The box switches on 0.6 s after its last input; carry its output only then.
      const int ready = lastSeatFrame[feeder] + static_cast<int>(0.65f / _options.frameSeconds);
      while (_frames < ready && !_failed) Frame();
    }
    AttachPoint* socket = SocketOf(s, car);
    if (!socket) {
      why = "a socket of the plan is missing";
      return false;
    }
    if (_options.verbose) _out << "    " << s.text << "\n";
    if (!Carry(*s.plug, *socket, why)) return false;
    if (s.box >= 0) lastSeatFrame[s.box] = _frames;
  }
  // The car charges for 4 s, hands the plug back and drives off.
  if (!WaitUntil(Game::LevelModel::kChargeSeconds + 2.0f, [&] { return car.HasLeft(); })) {
    why = _failed ? "the level was lost" : "the car did not charge";
    return false;
  }
  // Leaves the plug that was handed back some time before the next car's plan begins. A loss
  // during this pause makes the result false, and the car is then not counted as charged.
  return WaitFrames(0.6f);
}

LevelRun Autoplayer::Play(int level) {
  LevelRun run;
  run.level = level;
  const Clock::time_point wall0 = Clock::now();
  _failed = false;
  if (level < 1 || level > LevelCount()) {
    run.why = "no such level";
    return run;
  }
  // Launching is skipped when the menu already shows the wanted level, as it does after a win when
  // the range moves on by one. Repeating levels 1 to 5 out of 50 needs a launch at each new round,
  // because the saved number is then 6; in a list of just 5 levels, 6 wraps to 1 and the game
  // plays on.
  if (!MenuReady() || SavedLevel() != level) {
    std::string error;
    if (!Launch(level, error)) {
      run.why = error;
      return run;
    }
  }
  PlayFromMenu("TapToStartButton", run);
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
  return run;
}

LevelRun Autoplayer::PlayDaily(const std::string& date) {
  LevelRun run;
  const Clock::time_point wall0 = Clock::now();
  _failed = false;
  if (!MenuReady()) {
    std::string error;
    // Launches with the number already saved, so playing a daily puzzle does not move the level
    // progress.
    if (!Launch(Save::LevelSaveData::GetLevel(), error)) {
      run.why = error;
      return run;
    }
  }
  DailyPuzzleController* daily = _game->FindObjectOfType<DailyPuzzleController>();
  if (!daily) {
    run.why = "the main scene has no daily puzzle";
    return run;
  }
  // Must be set before DAILY is pressed, since that press builds the day's level.
  daily->dateOverride = date;
  PlayFromMenu("DailyButton", run);
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - wall0).count();
  return run;
}

void Autoplayer::PlayFromMenu(const std::string& button, LevelRun& run) {
  const int start = _frames;
  // _updateSeconds grows over the bot's whole life, so the level's share is a difference, while
  // the allocation counters start again from zero.
  const double update0 = _updateSeconds;
  _allocations = 0;
  _peakAllocations = 0;
  _allocatingFrames = 0;
  _counting = true;
  // TAP TO START plays the level built in the menu; DAILY builds the day's level and starts it
  // a frame later.
  if (!PressUntilLeft(button, GameState::Menu, 2.0f) ||
      !WaitUntil(1.0f, [] { return InState(GameState::Gameplay); })) {
    run.why = "pressing " + button + " did not start gameplay";
    _counting = false;
    return;
  }
  // Fetched after gameplay has begun: DAILY replaces the level that stood in the menu, and a root
  // taken earlier would be the wrong one.
  LevelControllerSimple* levels = Levels();
  GameManager* manager = GameManager::Instance();
  engine::GameObject* root = levels ? levels->currentLevel.Get() : nullptr;
  if (!root || !manager) {
    run.why = "the level was not built";
    _counting = false;
    return;
  }
  run.name = root->name;
  // The model points at the plugs and sockets of this very level, so it and the plans hold only
  // until the level is replaced.
  _model = Game::LevelModel::Build(*root, manager, _interaction.Get());
  Game::LevelSolver solver(_model);
  std::vector<Game::CarPlan> plans;
  std::vector<std::string> problems;
  solver.Solve(plans, problems);
  // Plans are looked up by voltage, so cars asking for the same voltage share one. The map points
  // into `plans`, which must not change from here on.
  std::map<int, const Game::CarPlan*> byVolt;
  for (const Game::CarPlan& p : plans)
    if (p.found) byVolt[p.volt] = &p;

  std::vector<engine::Ref<CarController>> served;
  // The limit is tested between cars and while waiting for one; a Serve already under way ends by
  // its own timeouts.
  const int limit = start + static_cast<int>(_options.levelSeconds / _options.frameSeconds);
  while (_frames < limit && !_failed && !InState(GameState::FinishSuccess)) {
    // The cars are searched for anew each time round, as they come and go while the level runs.
    std::vector<CarController*> cars;
    _game->FindObjectsOfType<CarController>(cars);
    CarController* next = nullptr;
    for (CarController* car : cars) {
      bool done = false;
      for (const auto& s : served) done |= s.Get() == car;
      if (!done && Parked(*car)) {
        next = car;
        break;
      }
    }
    if (!next) {
      Frame();
      continue;
    }
    // Noted before serving, so the same car is never picked twice.
    served.push_back(next);
    const auto plan = byVolt.find(next->requiredVolt);
    if (plan == byVolt.end()) {
      run.why = "no plan for a car of " + std::to_string(next->requiredVolt) + " V";
      break;
    }
    if (_options.verbose) _out << "  car " << served.size() << " (" << next->requiredVolt << " V)\n";
    if (!Serve(*next, *plan->second, run.why)) break;
    ++run.charged;
  }
  // A car whose countdown runs out also counts towards the win; the bot must charge them all.
  run.won = InState(GameState::FinishSuccess) && run.charged == static_cast<int>(_model.cars.size());
  // With five cars of which one ran out of time, the game still reports success but charged is 4,
  // so the run is recorded as not won.
  if (InState(GameState::FinishSuccess) && !run.won && run.why.empty())
    run.why = "won, but only " + std::to_string(run.charged) + " of " + std::to_string(_model.cars.size()) +
              " cars were charged";
  if (InState(GameState::FinishSuccess)) {
    // Read while the success screen is still up, before the NEXT press below moves the game on.
    const GameplayController* gameplay = manager->gameplayController.Get();
    run.stars = gameplay ? gameplay->lastResult().stars : 0;
    // Every car charged is what three stars stand for; anything less means the score is wrong.
    if (run.won && run.stars != 3) {
      run.won = false;
      run.why = "every car was charged, but the level gave " + std::to_string(run.stars) + " stars";
    }
  }
  // The figures are taken before the way back to the menu, so they cover the press on the start
  // button and the level but not the result screen.
  run.frames = _frames - start;
  run.updateSeconds = _updateSeconds - update0;
  run.allocations = _allocations;
  run.peakAllocations = _peakAllocations;
  run.allocatingFrames = _allocatingFrames;
  _counting = false;
  // Some steps fail without giving a reason; a reason already set is more exact and is kept.
  if (!run.won && run.why.empty()) run.why = _failed ? "the level was lost" : "the level did not end in time";
  // Back to the menu the way a player goes: NEXT on the success screen, RETRY on the fail screen.
  // Anything else (a level that did not end) leaves the game as it is; the next level launches it anew.
  if (InState(GameState::FinishSuccess) || InState(GameState::FinishFail)) {
    // Remembered here because the state has changed by the time the message is chosen.
    const bool success = InState(GameState::FinishSuccess);
    _failed = false;
    if (!PressUntilLeft(success ? "NextButton" : "RetryButton",
                        success ? GameState::FinishSuccess : GameState::FinishFail, 3.0f) &&
        run.why.empty())
      run.why = success ? "pressing NEXT did not leave the success screen" : "pressing RETRY did nothing";
    // The result is ignored: the next Play or PlayDaily checks the menu itself and launches the
    // game again if it is not there.
    WaitUntil(5.0f, [this] { return MenuReady(); });
  }
}

int Autoplay(const AutoplayOptions& options, std::ostream& out) {
  int status = 0;
  {
    Autoplayer bot(options, out);
    std::string error;
    if (!bot.Start(error)) {
      out << "autoplay: " << error << "\n";
      status = 1;
    } else {
      // The list's length is known only once the game is loaded, so this comes after Start.
      const int last = options.last > 0 ? options.last : bot.LevelCount();
      int won = 0;
      int played = 0;
      int threeStars = 0;
      double gameSeconds = 0.0;
      const Clock::time_point wall0 = Clock::now();
      // The run is finished by the time this is called, as it is passed in as an argument. Game
      // time is frames times frame length: 1200 frames at 1/60 s are about 20 s.
      auto report = [&](const std::string& what, const LevelRun& run) {
        ++played;
        const double seconds = run.frames * static_cast<double>(options.frameSeconds);
        gameSeconds += seconds;
        out << what << " \"" << run.name << "\": " << (run.won ? "won" : "NOT WON") << " in " << seconds
            << " s of game time (" << run.frames << " frames, " << run.charged << " cars charged, " << run.stars
            << (run.stars == 1 ? " star)" : " stars)");
        if (!run.won) out << ": " << run.why;
        out << "\n";
        if (run.won) ++won;
        if (run.stars == 3) ++threeStars;
      };
      Game::DailyPuzzle::Date day = Game::DailyPuzzle::Today();
      // The date is parsed only when daily puzzles are asked for. A malformed one returns 2, which
      // sets it apart from the 1 for a failed launch or a level not won.
      if (options.days > 0 && !options.firstDate.empty() && !Game::DailyPuzzle::Parse(options.firstDate, day)) {
        out << "autoplay: --date wants YYYY-MM-DD, got \"" << options.firstDate << "\"\n";
        return 2;
      }
      for (int round = 0; round < options.repeat; ++round) {
        if (options.days > 0) {
          for (int i = 0; i < options.days; ++i) {
            // The first day has offset 0, so three days are the start date and the two after it.
            // Each round begins again from the same date.
            const Game::DailyPuzzle::Date date = Game::DailyPuzzle::AddDays(day, i);
            report("daily " + Game::DailyPuzzle::Key(date), bot.PlayDaily(Game::DailyPuzzle::Key(date)));
          }
          continue;
        }
        for (int level = options.first; level <= last; ++level) report("level " + std::to_string(level), bot.Play(level));
      }
      const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
      out << "autoplay: won " << won << " of " << played << " levels (" << threeStars
          << " with three stars), " << gameSeconds << " s of game time in " << wall << " s of wall time\n";
      // An empty run, such as a first level beyond the last or a repeat of 0, wins 0 of 0 and
      // still returns 1.
      status = won == played && played > 0 ? 0 : 1;
    }
  }
  return status;
}

}  // namespace tools
