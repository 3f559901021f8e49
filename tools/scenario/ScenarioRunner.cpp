/*
 * Carries out a scenario's steps in order, stopping at the first that fails or when an exit is
 * requested. One switch turns each step into queued input, frames to run, a direct call on the
 * game's controllers, or a comparison with the scene, store, log or sound record. Time passes for
 * the game through a single frame function, so waits and drags are loops around it, and input is
 * queued before the frame that should see it. The last pointer position carries over from one step
 * to the next, while log and sound checks look back over the run so far.
 */
#include "tools/scenario/ScenarioRunner.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "game/Cables/AttachPoint.h"
#include "game/Cars/CarController.h"
#include "game/Cars/CarStageController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/PlayerPrefKeys.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"
#include "engine/data/DataWriter.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/OrderlyExit.h"
#include "engine/render/Camera.h"
#include "engine/services/Config.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tools/scenario/StateFields.h"

namespace tools {
namespace {

using engine::Vec2;
using engine::Vec3;

// Serves a single run: the frame count and the flags are never reset. The scene, scenario, options
// and stream are held by reference and must outlive the runner.
class Runner {
 public:
  Runner(engine::Scene& scene, const Scenario& scenario, const ScenarioOptions& options, std::ostream& out)
      : _scene(scene), _scenario(scenario), _options(options), _out(out) {}

  bool Run() {
    // The negated comparison also refuses NaN, for which every comparison is false; infinity
    // passes it and needs the second test. Frame counts are later found by dividing by this value.
    if (!(_options.frameSeconds > 0.0f) || !std::isfinite(_options.frameSeconds)) {
      _out << _scenario.file << ": the frame time must be a positive number of seconds\n";
      return false;
    }
    // "Played since the start" is read from the null device's record, from here on.
    engine::Audio::ClearRecorded();
    for (const ScenarioStep& step : _scenario.steps) {
      // Set before the step runs, because Fail() takes the line number it prints from here.
      _step = &step;
      const bool passed = RunStep(step);
      // Tested before the result, since an interrupted step may return either value: a wait cut
      // short returns true, and a check made after it could return false.
      if (_stopped) {
        _out << _scenario.file << ":" << step.line << ": stopped by a request to exit after " << _frames
             << " frames\n";
        return false;
      }
      if (!passed) return false;
    }
    // A quit step does not end the loop, so later steps can still check what the game left behind;
    // only this summary mentions it.
    _out << _scenario.file << ": " << _scenario.steps.size() << " steps passed in " << _frames << " frames"
         << (_quit ? "; the game quit" : "") << "\n";
    return true;
  }

 private:
  // Always returns false, so that a caller can report and fail in one statement with "return
  // Fail(...)".
  bool Fail(const std::string& message) {
    // A step cut short by an exit request is not the step's failure.
    if (_stopped) return false;
    _out << _scenario.file << ":" << _step->line << ": " << message << "\n";
    // What the game logged tells why; the capture keeps it off the console otherwise.
    const std::vector<engine::LogEntry>& entries = _log.Entries();
    // The sizes are compared first because they are unsigned: 3 - 20 would wrap to a huge index.
    // With 25 entries this gives 5, so entries 5 to 24 are printed.
    const size_t first = entries.size() > kLogLinesOnFailure ? entries.size() - kLogLinesOnFailure : 0;
    if (first < entries.size()) _out << "  the game logged:\n";
    for (size_t i = first; i < entries.size(); ++i) _out << "    " << entries[i].text << "\n";
    return false;
  }

  static constexpr size_t kLogLinesOnFailure = 20;

  // A signal (or the window closing) asks the game to end as its own frame loops do: no frame
  // runs after the request, and the step in progress ends at once.
  void Frame() {
    // The assignment latches the request: once set, later calls return at once without asking
    // again, and the loops that run frames end on the same flag.
    if (_stopped || (_stopped = engine::OrderlyExit::Requested())) return;
    _scene.RunFrame(_options.frameSeconds);
    ++_frames;
  }

  // The frames that make `seconds` (at least one), or false when they would be too many to run.
  bool FramesFor(float seconds, int& frames) {
    // Rounded, not truncated, because the frame time is seldom exact: 1/60 as a float is slightly
    // too large, so 0.5 s comes to just under 30 frames and would be cut to 29.
    const double n = std::round(static_cast<double>(seconds) / static_cast<double>(_options.frameSeconds));
    // Written as a negation so that a NaN count is refused too. It has to come before the cast, as
    // converting a double too large for an int is undefined.
    if (!(n <= kMaxFramesPerStep))
      return Fail(engine::ToString(seconds) + " s at a frame time of " + engine::ToString(_options.frameSeconds) +
                  " s is more than " + std::to_string(kMaxFramesPerStep) + " frames");
    // A wait of zero seconds still runs one frame.
    frames = std::max(1, static_cast<int>(n));
    return true;
  }

  // At 1/60 s a frame this is about 833,000 seconds in one step.
  static constexpr int kMaxFramesPerStep = 50000000;

  // Runs frames until `done` holds (checked before each frame) or `seconds` have passed.
  // Returns 1 when it held, 0 at the timeout, -1 when the frame count was refused.
  template <class Done>
  int RunUntil(float seconds, Done done) {
    int n = 0;
    if (!FramesFor(seconds, n)) return -1;
    // With n = 3 the condition is tested before each of the three frames and once more after the
    // last, so a state reached in the final frame still counts. If it holds at the start, no frame
    // runs.
    for (int i = 0; i < n && !_stopped; ++i) {
      if (done()) return 1;
      Frame();
    }
    return done() ? 1 : 0;
  }

  // The screen point of a target, or false with the reason.
  bool ScreenPoint(const ScenarioTarget& target, Vec2& out, std::string& why) {
    if (target.kind == ScenarioTarget::Kind::Screen) {
      out = Vec2(target.point.x, target.point.y);
      return true;
    }
    if (target.kind == ScenarioTarget::Kind::World) return Project(target.point, out, why);
    if (target.kind == ScenarioTarget::Kind::Car) {
      // WaitingCar() returns only cars whose socket is set, which is why attachPoint is followed
      // below without another test.
      const CarController* car = WaitingCar(target.volt);
      if (!car) {
        why = "no parked car asks for " + std::to_string(target.volt) + " with its socket free";
        return false;
      }
      return Project(car->attachPoint->transform().position(), out, why);
    }
    engine::GameObject* go = _scene.Find(target.name);
    if (!go) {
      why = "no active object named \"" + target.name + "\"";
      return false;
    }
    // An object with a RectTransform is aimed at by the middle of its rectangle; others fall
    // through to their transform position. Corners 0 and 2 are taken as opposite, so (0, 0) and
    // (100, 40) give (50, 20).
    if (auto* rect = go->GetComponent<engine::RectTransform>()) {
      const std::array<Vec3, 4> corners = rect->GetWorldCorners();
      const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
      // The canvas the graphic itself reports comes first, and the search through the parents is
      // for objects without a graphic or whose graphic has none.
      const engine::Canvas* canvas = nullptr;
      if (auto* g = go->GetComponent<engine::Graphic>()) canvas = g->canvas();
      if (!canvas) canvas = go->GetComponentInParent<engine::Canvas>();
      out =
          engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, centre);
      return true;
    }
    return Project(go->transform().position(), out, why);
  }

  bool Project(const Vec3& world, Vec2& out, std::string& why) {
    // Looked up for each projection, not kept, so a change of main camera between steps is
    // followed.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      why = "no main camera to project a world point";
      return false;
    }
    const Vec3 p = camera->WorldToScreenPoint(world);
    out = Vec2(p.x, p.y);
    return true;
  }

  // Only queues the event; the caller must run a frame for the game to see it. The point is stored
  // on success, so that a later move starts from it and a later release happens at it.
  bool Pointer(const ScenarioTarget& target, int phase) {  // 0 down, 1 move, 2 up
    Vec2 p{0.0f};
    std::string why;
    if (!ScreenPoint(target, p, why)) return Fail(why);
    _pointer = p;
    if (phase == 0) engine::Input::QueuePointerDown(engine::Input::MouseTouchId, p.x, p.y);
    if (phase == 1) engine::Input::QueuePointerMove(engine::Input::MouseTouchId, p.x, p.y);
    if (phase == 2) engine::Input::QueuePointerUp(engine::Input::MouseTouchId, p.x, p.y);
    return true;
  }

  bool MoveOver(const ScenarioTarget& target, float seconds) {
    Vec2 to{0.0f};
    std::string why;
    if (!ScreenPoint(target, to, why)) return Fail(why);
    // The start and the end are both fixed before the first frame, so a target that moves during
    // the drag is not followed.
    const Vec2 from = _pointer;
    int frames = 1;
    // With no duration the count stays at 1 and the pointer jumps to the target in a single frame.
    if (seconds > 0.0f && !FramesFor(seconds, frames)) return false;
    // Counting from 1 to frames makes the last event land on the target: from x = 100 to 200 in 4
    // frames the moves go to 125, 150, 175 and 200.
    for (int i = 1; i <= frames && !_stopped; ++i) {
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      engine::Input::QueuePointerMove(engine::Input::MouseTouchId, p.x, p.y);
      Frame();
    }
    _pointer = to;
    return true;
  }

  // Reports the missing manager itself, so callers only have to return false on null.
  GameManager* Manager() {
    GameManager* m = GameManager::Instance();
    if (!m) Fail("the scene has no GameManager");
    return m;
  }

  bool ExpectState(const std::string& name) {
    // An unknown name is reported apart from a wrong state, so a misspelt scenario is not taken
    // for a fault in the game.
    const auto state = engine::EnumFromString<GameState>(name);
    if (!state) return Fail("\"" + name + "\" is not a game state");
    GameManager* m = Manager();
    if (!m) return false;
    if (m->CurrentGameState() != *state)
      return Fail("expected state " + name + ", the game is in " +
                  std::string(engine::EnumToString(m->CurrentGameState())));
    return true;
  }

  bool Call(const std::string& operation, const std::string& args) {
    GameManager* m = Manager();
    if (!m) return false;
    // Not tested here because only some operations need it. Those return false when it is null,
    // which ends up as the "could not call" message.
    GameplayController* gc = m->gameplayController.Get();
    std::istringstream in(args);
    // Built anew for each call, as the entries capture this call's manager, controller and
    // argument stream; they must not be kept beyond it. The comma expressions turn a void method
    // into a true result.
    const std::map<std::string, std::function<bool()>> operations = {
        {"GameManager.CheckConnectionAndStartGameplay",
         [m] { return m->CheckConnectionAndStartGameplay(), true; }},
        {"GameManager.StartGameplay", [m] { return m->StartGameplay(), true; }},
        {"GameManager.OpenMenu", [m] { return m->OpenMenu(), true; }},
        {"GameManager.ReturnMenu", [m] { return m->ReturnMenu(), true; }},
        {"GameManager.FullyFinishGameplay", [m] { return m->FullyFinishGameplay(), true; }},
        {"GameManager.RetryGameplay", [m] { return m->RetryGameplay(), true; }},
        {"GameManager.ShowLoading", [m] { return m->ShowLoading(), true; }},
        {"GameplayController.FinishGameplay",
         [gc, &in] {
           std::string success, rest;
           double delay = 0.0;
           in >> success;
           // The delay is optional; when given it is a number of seconds a scenario can wait for.
           if (in >> delay) {
             if (!std::isfinite(delay) || delay < 0.0 || delay > ScenarioLimits::maxSeconds) return false;
           } else if (!in.eof()) {
             // Reading stopped before the end of the text, so something other than a number
             // follows, as in "true soon". With "true" alone the stream is at its end and the
             // delay stays 0.
             return false;
           }
           // A leftover word refuses the call as well. All arguments are checked before the
           // controller is touched, so a refused call changes nothing in the game.
           if (!gc || (success != "true" && success != "false") || (in >> rest)) return false;
           gc->FinishGameplay(success == "true", static_cast<float>(delay));
           return true;
         }},
        {"GameplayController.NextLevel", [gc] { return gc && (gc->NextLevel(), true); }},
        {"GameplayController.PrevLevel", [gc] { return gc && (gc->PrevLevel(), true); }},
    };
    const auto it = operations.find(operation);
    if (it == operations.end()) return Fail("no operation \"" + operation + "\" to call");
    if (!it->second()) return Fail("could not call " + operation + " " + args);
    return true;
  }

  // Differs may still turn into Match as frames pass, while Broken marks a mistake in the scenario
  // that waiting cannot cure, such as an unknown type or field. WaitUntilField() relies on that
  // split to give up early.
  enum class FieldResult { Match, Differs, Broken };

  // Compares a field of a component on the object named `objectName` with `value`: an authored
  // field as a data file writes it, or a run-time one the component lists for tools. Numbers
  // match within `tolerance` when it is not negative. `why` tells what was found.
  FieldResult CheckField(const ScenarioStep& step, std::string& why) {
    const std::string& componentField = step.word;
    // "CarController.requiredVolt" splits into the type and the field at the first dot. Without a
    // dot both become the whole word, as npos + 1 wraps to 0.
    const size_t dot = componentField.find('.');
    const std::string type = componentField.substr(0, dot);
    const std::string field = componentField.substr(dot + 1);
    const engine::ComponentFormat* format = engine::ComponentFormats::Find(type);
    if (!format) {
      why = "no component type \"" + type + "\"";
      return FieldResult::Broken;
    }
    const std::string who = step.onCar ? "the car asking for " + std::to_string(step.number) : step.objectName;
    engine::GameObject* go = nullptr;
    if (step.onCar) {
      if (CarController* car = CarInLot(step.number)) go = &car->gameObject();
    } else {
      go = _scene.Find(step.objectName);
    }
    // Counted as a difference, not as broken, because the object or car may still appear while a
    // step waits.
    if (!go) {
      why = step.onCar ? "no car asking for " + std::to_string(step.number) + " that has not left its lot"
                       : "no active object named \"" + step.objectName + "\"";
      return FieldResult::Differs;
    }
    for (const auto& c : go->components()) {
      const engine::Component& component = *c;  // typeid of a plain reference: no call inside it
      // Compares the exact run-time type, so a component of a derived class is passed over. The
      // first component that matches decides the result.
      if (std::type_index(typeid(component)) != format->type) continue;
      engine::DataWriter writer(_scenario.file);
      engine::Json json = format->write(*c, writer);
      // The run-time fields are consulted only when the authored ones lack the name, so an
      // authored field wins if both have it.
      if (!json.contains(field)) json = StateFields(*c);
      if (!json.contains(field)) {
        why = type + " has no field \"" + field + "\" (authored or run-time)";
        return FieldResult::Broken;
      }
      const engine::Json& actual = json[field];
      // Parsing with exceptions off yields a discarded value for bad text, which is tested only
      // after the next step has had its chance to use the text as it stands.
      engine::Json expected = engine::Json::parse(step.text, nullptr, false);
      // A text field takes the bare text: the scenario's own quotes are gone by now ("LEVEL 2").
      if (actual.is_string() && !expected.is_string()) expected = step.text;
      if (expected.is_discarded()) {
        why = "\"" + step.text + "\" is not a data-file value";
        return FieldResult::Broken;
      }
      // The tolerance only widens an exact comparison, and only between numbers: 1.0 within 0.05
      // accepts 1.04 but not 1.06.
      bool same = actual == expected;
      if (!same && step.tolerance >= 0.0f && actual.is_number() && expected.is_number())
        same = std::fabs(actual.get<double>() - expected.get<double>()) <= static_cast<double>(step.tolerance);
      if (same) return FieldResult::Match;
      why = "expected " + componentField + " of " + who + " to be " + expected.dump() +
            (step.tolerance >= 0.0f ? " within " + engine::ToString(step.tolerance) : std::string()) +
            ", it is " + actual.dump();
      return FieldResult::Differs;
    }
    why = who + " has no " + type;
    return FieldResult::Differs;
  }

  bool ExpectField(const ScenarioStep& step) {
    std::string why;
    if (CheckField(step, why) == FieldResult::Match) return true;
    return Fail(why);
  }

  bool WaitUntilField(const ScenarioStep& step) {
    std::string why;
    bool broken = false;
    // The condition ends the wait on Match and on Broken alike, so a result of 1 has two meanings
    // and the flag must be looked at before it. The reason kept from the last poll completes the
    // timeout message.
    const int held = RunUntil(step.seconds, [&] {
      const FieldResult r = CheckField(step, why);
      broken = r == FieldResult::Broken;
      return r != FieldResult::Differs;
    });
    // FramesFor() has already printed why the count was refused.
    if (held < 0) return false;
    if (broken) return Fail(why);
    if (held == 1) return true;
    return Fail("not within " + engine::ToString(step.seconds) + " s: " + why);
  }

  // Active objects named `name`, templates left out.
  int CountNamed(const std::string& name) const {
    std::vector<engine::GameObject*> roots;
    _scene.GetRootObjects(roots, false);
    int count = 0;
    std::vector<const engine::Transform*> pending;
    for (const engine::GameObject* root : roots) pending.push_back(&root->transform());
    while (!pending.empty()) {
      const engine::Transform* t = pending.back();
      pending.pop_back();
      const engine::GameObject& go = t->gameObject();
      // Leaves out the whole subtree, since nothing below an inactive object is active in the
      // hierarchy.
      if (!go.activeInHierarchy()) continue;
      if (go.name == name) ++count;
      for (const engine::Transform* child : t->children()) pending.push_back(child);
    }
    return count;
  }

  // True when some line the game logged is exactly `text`, with or without its "[level] " tag;
  // an entry of several lines is several console lines.
  bool LoggedLine(const std::string& text) const {
    // Indexed by the numeric value of the entry's level, so the order here must match that enum
    // and a new level needs a name here.
    static const char* const kLevels[] = {"debug", "info", "warning", "error"};
    for (const engine::LogEntry& e : _log.Entries()) {
      const std::string tag = std::string("[") + kLevels[static_cast<int>(e.level)] + "] ";
      size_t start = 0;
      // The bound is inclusive so that an empty entry still counts as one empty line. For "a\nb"
      // the starts are 0 and 2, then 4, which is past the size of 3 and ends the loop.
      while (start <= e.text.size()) {
        const size_t end = std::min(e.text.find('\n', start), e.text.size());
        const std::string_view line(e.text.data() + start, end - start);
        // The lengths are compared first; this rejects a text shorter than the tag, for which the
        // last compare would throw.
        if (line == text || (text.size() == tag.size() + line.size() && text.compare(0, tag.size(), tag) == 0 &&
                             text.compare(tag.size(), std::string::npos, line) == 0))
          return true;
        start = end + 1;
      }
    }
    return false;
  }

  // The game closes in order, as when its window is closed: every object is destroyed, so what
  // is written on the way out (the coin counter's amount) is in the store.
  void Quit() {
    std::vector<engine::GameObject*> roots;
    _scene.GetRootObjects(roots, false);
    for (engine::GameObject* root : roots) _scene.Destroy(*root);
    _scene.FlushDestroyed();
    // The time scale is global, so a value set by an earlier step would otherwise outlast the game
    // being closed.
    engine::Time::SetTimeScale(1.0f);
    _quit = true;
  }

  // True when a car holds the lot whose position is the object named `lot`, has backed in (its
  // countdown shows) and has neither left nor exploded.
  bool ParkedIn(const std::string& lot) const {
    std::vector<CarController*> cars;
    _scene.FindObjectsOfType<CarController>(cars, false);
    for (const CarController* car : cars) {
      const CarStageController::CarLot* held = car->carLot().Get();
      // A car without a lot, or whose lot has no position, is skipped, and the search goes on with
      // the others.
      if (!held || !held->position || held->position->gameObject().name != lot) continue;
      const engine::GameObject* ui = car->canvas.Get();
      if (ui && ui->activeInHierarchy() && !car->HasLeft() && !car->IsBurned()) return true;
    }
    return false;
  }

  // The first car (in creation order) that asks for `volt` and has neither left its lot nor
  // exploded: driving in, parked or charging.
  CarController* CarInLot(int volt) const {
    std::vector<CarController*> cars;
    _scene.FindObjectsOfType<CarController>(cars, false);
    for (CarController* car : cars)
      if (car->requiredVolt == volt && !car->HasLeft() && !car->IsBurned()) return car;
    return nullptr;
  }

  // The first parked car (in creation order) that asks for `volt` and whose socket is empty.
  const CarController* WaitingCar(int volt) const {
    std::vector<CarController*> cars;
    _scene.FindObjectsOfType<CarController>(cars, false);
    for (const CarController* car : cars) {
      const engine::GameObject* ui = car->canvas.Get();
      const AttachPoint* socket = car->attachPoint.Get();
      if (car->requiredVolt == volt && ui && ui->activeInHierarchy() && socket && socket->isEmpty &&
          !car->HasLeft() && !car->IsBurned())
        return car;
    }
    return nullptr;
  }

  bool RunStep(const ScenarioStep& step) {
    using K = ScenarioStep::Kind;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    switch (step.kind) {
      case K::Wait: {
        int n = 0;
        if (!FramesFor(step.seconds, n)) return false;
        // Ends early on an exit request and still returns true; Run() sees the flag and reports
        // the stop.
        for (int i = 0; i < n && !_stopped; ++i) Frame();
        return true;
      }
      case K::WaitUntil: {
        // Resolved before the wait, so a wrong name fails at once instead of after the full
        // timeout.
        const auto state = engine::EnumFromString<GameState>(step.word);
        if (!state) return Fail("\"" + step.word + "\" is not a game state");
        const int held = RunUntil(step.seconds, [&] {
          // Looked up at each poll, and a missing manager means "not yet". Manager() would fail
          // the step here.
          GameManager* m = GameManager::Instance();
          return m && m->CurrentGameState() == *state;
        });
        // 1 passes, and -1 fails with its message already printed; only a timeout goes on to the
        // report below.
        if (held != 0) return held > 0;
        GameManager* m = GameManager::Instance();
        return Fail("the game did not reach state " + step.word + " within " +
                    engine::ToString(step.seconds) + " s; it is in " +
                    (m ? std::string(engine::EnumToString(m->CurrentGameState())) : "no state"));
      }
      case K::WaitUntilParked: {
        const int held = RunUntil(step.seconds, [&] { return ParkedIn(step.word); });
        if (held != 0) return held > 0;
        return Fail("no car parked in \"" + step.word + "\" within " + engine::ToString(step.seconds) + " s");
      }
      case K::WaitUntilCar: {
        const int held = RunUntil(step.seconds, [&] { return WaitingCar(step.number) != nullptr; });
        if (held != 0) return held > 0;
        return Fail("no parked car asked for " + std::to_string(step.number) + " within " +
                    engine::ToString(step.seconds) + " s");
      }
      case K::WaitUntilField:
        return WaitUntilField(step);
      case K::Press:
        if (!Pointer(step.target, 0)) return false;
        // The press gets a frame of its own, so the game handles it before any event from a later
        // step.
        Frame();
        return true;
      case K::Move:
        return MoveOver(step.target, step.seconds);
      case K::Release:
        // Released where the pointer was last put, as this step has no target of its own.
        engine::Input::QueuePointerUp(engine::Input::MouseTouchId, _pointer.x, _pointer.y);
        Frame();
        return true;
      case K::Drag:
        if (!Pointer(step.target, 0)) return false;
        // Press, moves and release fall in separate frames, so the game sees the drag begin before
        // the pointer leaves its start.
        Frame();
        if (!MoveOver(step.to, step.seconds)) return false;
        engine::Input::QueuePointerUp(engine::Input::MouseTouchId, _pointer.x, _pointer.y);
        Frame();
        return true;
      case K::Click: {
        ScenarioTarget t;
        t.kind = ScenarioTarget::Kind::Object;
        t.name = step.text;
        if (!Pointer(t, 0)) return false;
        Frame();
        // Uses the stored point and does not look the object up again, so the click completes even
        // if the press moved or removed it.
        engine::Input::QueuePointerUp(engine::Input::MouseTouchId, _pointer.x, _pointer.y);
        Frame();
        return true;
      }
      case K::Key: {
        const auto code = engine::EnumFromString<engine::KeyCode>(step.text);
        if (!code) return Fail("\"" + step.text + "\" is not a key");
        engine::Input::QueueKey(*code, true);
        // The key is down for exactly one frame before its release is queued.
        Frame();
        engine::Input::QueueKey(*code, false);
        Frame();
        return true;
      }
      case K::Network: {
        const auto mode = engine::Config::ParseNetworkMode(step.word);
        if (!mode) return Fail("\"" + step.word + "\" is not a network mode");
        engine::NetworkReachability::SetOverride(*mode);
        return true;
      }
      case K::TimeScale:
        // Does not alter how long steps last: they count fixed frames, so a wait of 2 s at 1/60
        // runs 120 frames at any scale.
        engine::Time::SetTimeScale(step.scale);
        return true;
      case K::Quit:
        Quit();
        return true;
      case K::Call:
        return Call(step.word, step.text);
      case K::ResetStore:
        store.DeleteAll();
        return true;
      case K::SetKey:
        store.SetInt(step.word, step.number);
        return true;
      case K::ExpectState:
        return ExpectState(step.word);
      case K::ExpectSavedLevel: {
        const std::string key(Save::LevelSaveData::Level);
        // A missing key counts as level 1, so a store that was just reset passes an expectation of
        // level 1.
        const int level = store.HasKey(key) ? store.GetInt(key, 1) : 1;
        if (level != step.number)
          return Fail("expected saved level " + std::to_string(step.number) + ", it is " +
                      std::to_string(level));
        return true;
      }
      case K::ExpectKey: {
        // Absence is tested apart, because GetInt() would return the default 0 and an absent key
        // would pass for a stored 0.
        if (!store.HasKey(step.word))
          return Fail("expected key \"" + step.word + "\" in the store; it is absent");
        const int v = store.GetInt(step.word, 0);
        if (v != step.number)
          return Fail("expected key \"" + step.word + "\" = " + std::to_string(step.number) + ", it is " +
                      std::to_string(v));
        return true;
      }
      case K::ExpectNoKey:
        if (store.HasKey(step.word))
          return Fail("expected no key \"" + step.word + "\" in the store; it holds " +
                      std::to_string(store.GetInt(step.word, 0)));
        return true;
      case K::ExpectField:
        return ExpectField(step);
      case K::ExpectCount: {
        const int count = CountNamed(step.text);
        if (count != step.number)
          return Fail("expected " + std::to_string(step.number) + " active objects named \"" + step.text +
                      "\", there are " + std::to_string(count));
        return true;
      }
      case K::ExpectLogLine:
        if (!LoggedLine(step.text)) return Fail("expected a log line that is exactly \"" + step.text + "\"");
        return true;
      case K::ExpectLog:
        if (!_log.Contains(step.text)) return Fail("expected a log line containing \"" + step.text + "\"");
        return true;
      case K::ExpectObject:
        if (!_scene.Find(step.text)) return Fail("expected an active object named \"" + step.text + "\"");
        return true;
      case K::ExpectNoObject:
        if (_scene.Find(step.text)) return Fail("expected no active object named \"" + step.text + "\"");
        return true;
      case K::ExpectNoLog:
        // Searches everything captured so far, so a line logged long before this step fails it
        // too.
        if (_log.Contains(step.text)) return Fail("expected no log line containing \"" + step.text + "\"");
        return true;
      case K::ExpectSounds:
        return ExpectSounds(step.text);
      case K::ExpectNoSound:
        for (const engine::AudioEvent& e : engine::Audio::Recorded())
          if (IsSound(e, step.text)) return Fail("expected no sound \"" + step.text + "\"; it played");
        return true;
    }
    // Every case above returns, so this is reached only by a kind that has no case.
    return Fail("unknown step");
  }

  // A clip that started (as an effect or as the music) and is named `name`: its path inside
  // content/, or its file name without the folder and ".wav".
  static bool IsSound(const engine::AudioEvent& e, const std::string& name) {
    // The clip is tested first because its path is read below.
    if (!e.clip || (e.kind != engine::AudioEvent::Kind::Play && e.kind != engine::AudioEvent::Kind::MusicStart))
      return false;
    const std::string& path = e.clip->path;
    if (path == name) return true;
    // A clip at "sfx/plug.wav" answers to its full path and to "plug". The length test leaves a
    // file named just ".wav" as it is.
    const size_t slash = path.rfind('/');
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".wav") == 0) stem.resize(stem.size() - 4);
    return stem == name;
  }

  bool ExpectSounds(const std::string& names) {
    const std::vector<engine::AudioEvent>& played = engine::Audio::Recorded();
    // Index of the next event to look at. It never moves back, so the names must occur in order
    // but others may lie between: after a, b, a, c the list "a c" passes and "c a" fails.
    size_t at = 0;
    size_t start = 0;
    while (start < names.size()) {
      size_t end = names.find(' ', start);
      if (end == std::string::npos) end = names.size();
      const std::string name = names.substr(start, end - start);
      start = end + 1;
      while (at < played.size() && !IsSound(played[at], name)) ++at;
      if (at == played.size()) {
        std::string heard;
        for (const engine::AudioEvent& e : played)
          if (e.clip && (e.kind == engine::AudioEvent::Kind::Play || e.kind == engine::AudioEvent::Kind::MusicStart))
            heard += (heard.empty() ? "" : " ") + e.clip->path;
        return Fail("expected the sound \"" + name + "\" in the order \"" + names + "\"; played: " +
                    (heard.empty() ? "nothing" : heard));
      }
      // Steps past the matched event, so a name given twice needs two separate starts.
      ++at;
    }
    return true;
  }

  engine::Scene& _scene;
  const Scenario& _scenario;
  const ScenarioOptions& _options;
  std::ostream& _out;
  // Null until the first step begins, which is why the frame time check in Run() prints its own
  // message and does not use Fail().
  const ScenarioStep* _step = nullptr;
  engine::Log::Capture _log;
  // Where the pointer was last placed; a move made before any press starts from this initial
  // value.
  Vec2 _pointer{0.0f};
  int _frames = 0;
  bool _quit = false;
  bool _stopped = false;
};

}  // namespace

bool RunScenario(engine::Scene& scene, const Scenario& scenario, const ScenarioOptions& options,
                 std::ostream& out) {
  // Local to the call, so the log capture it owns ends when the run does.
  Runner runner(scene, scenario, options, out);
  return runner.Run();
}

}  // namespace tools
