#pragma once
// Scripted games: a text file of steps that drive the real game through the pointer and check
// what it shows. The format is documented in docs/scenario-format.md.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace tools {

/// Where a pointer step acts.
struct ScenarioTarget {
  enum class Kind { Screen, World, Object, Car };
  Kind kind = Kind::Screen;
  engine::Vec3 point{0.0f};  // pixels (x, y) for Screen; world units for World
  std::string name;          // object name for Object
  int volt = 0;              // Car: the voltage the waiting car asks for
};

struct ScenarioStep {
  enum class Kind {
    Wait,              // wait SECONDS
    WaitUntil,         // wait-until state STATE [timeout SECONDS]
    WaitUntilParked,   // wait-until parked LOT [timeout SECONDS] (a car stands in that lot, countdown shown)
    WaitUntilCar,      // wait-until car N [timeout SECONDS] (a parked car asks for N and its socket is empty)
    WaitUntilField,    // wait-until field OBJECT|car N Component.field VALUE [within TOL] [timeout SECONDS]
    Press,             // press TARGET
    Move,              // move TARGET [over SECONDS]
    Release,           // release
    Drag,              // drag TARGET to TARGET [over SECONDS]
    Click,             // click OBJECT-NAME
    Key,               // key NAME (pressed for one frame)
    Network,           // network reachable|unreachable|auto
    TimeScale,         // time-scale S (the global time scale)
    ExpectState,       // expect state STATE
    ExpectSavedLevel,  // expect saved-level N
    ExpectKey,         // expect key NAME N
    ExpectNoKey,       // expect no-key NAME
    ExpectField,       // expect field OBJECT|car N Component.field VALUE [within TOL]
    ExpectLog,         // expect log "TEXT"
    ExpectNoLog,       // expect no-log "TEXT"
    ExpectSounds,      // expect sounds CLIP... (played in this order, others between them allowed)
    ExpectNoSound,     // expect no-sound CLIP
    ExpectLogLine,     // expect log-line "TEXT" (one whole console line)
    ExpectObject,      // expect object NAME (an active object of that name exists)
    ExpectNoObject,    // expect no-object NAME
    ExpectCount,       // expect count NAME N (active objects of that name)
    Call,              // call Component.Operation [ARGS...]
    ResetStore,        // reset-store (before the first frame: a fresh install)
    SetKey,            // set key NAME N (an integer in the persistent store)
    Quit,              // quit (the game closes in order; only store and log checks may follow)
  };
  Kind kind = Kind::Wait;
  int line = 0;             // 1-based line in the file
  float seconds = 0.0f;     // Wait, Move/Drag duration, WaitUntil* timeout
  float scale = 1.0f;       // TimeScale
  float tolerance = -1.0f;  // ExpectField, WaitUntilField: `within TOL`; negative when exact
  int number = 0;           // ExpectSavedLevel, ExpectKey, SetKey, ExpectCount, WaitUntilCar
  std::string word;         // state name, lot name, network mode, key name, Component.field, Component.Operation
  std::string text;         // log text, field value, Click object name, Key name, Call arguments, Count name,
                            // ExpectSounds clips (separated by spaces), ExpectNoSound clip
  std::string objectName;   // ExpectField, WaitUntilField object
  bool onCar = false;       // ExpectField, WaitUntilField: `car N` in place of the object (N in number)
  ScenarioTarget target;
  ScenarioTarget to;  // Drag destination
};

struct Scenario {
  std::string file;
  std::vector<ScenarioStep> steps;
  /// True when the scenario ends the game with `quit`: the caller runs no more frames.
  bool quits = false;
};

/// What a scenario may hold; a file beyond these is refused with its line, never half-read.
struct ScenarioLimits {
  static constexpr size_t maxLineBytes = 4096;
  static constexpr size_t maxSteps = 100000;
  /// Longest wait, timeout or move, seconds (an hour of play).
  static constexpr float maxSeconds = 3600.0f;
  /// Largest screen or world coordinate.
  static constexpr float maxCoordinate = 1.0e6f;
  static constexpr float maxTimeScale = 100.0f;
};

/// Parses a scenario read line by line from `in`. On a malformed line returns false with
/// "FILE:LINE: what was expected".
bool ParseScenario(std::istream& in, const std::string& file, Scenario& out, std::string& error);
/// The same for a scenario held in memory.
bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error);
/// Reads and parses the scenario file at `path`; a missing, unreadable or folder path is refused
/// with one message naming it.
bool LoadScenarioFile(const std::string& path, Scenario& out, std::string& error);

}  // namespace tools
