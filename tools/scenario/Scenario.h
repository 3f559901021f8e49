#pragma once
// Scripted games: a text file of steps that drive the real game through the pointer and check
// what it shows. The format is documented in docs/scenario-format.md.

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
    Press,             // press TARGET
    Move,              // move TARGET [over SECONDS]
    Release,           // release
    Drag,              // drag TARGET to TARGET [over SECONDS]
    Click,             // click OBJECT-NAME
    Key,               // key NAME (pressed for one frame)
    Network,           // network reachable|unreachable|auto
    ExpectState,       // expect state STATE
    ExpectSavedLevel,  // expect saved-level N
    ExpectKey,         // expect key NAME N
    ExpectField,       // expect field OBJECT Component.field VALUE
    ExpectLog,         // expect log "TEXT"
    ExpectNoLog,       // expect no-log "TEXT"
    ExpectSounds,      // expect sounds CLIP... (played in this order, others between them allowed)
    ExpectNoSound,     // expect no-sound CLIP
    ExpectObject,      // expect object NAME (an active object of that name exists)
    ExpectNoObject,    // expect no-object NAME
    Call,              // call Component.Operation [ARGS...]
    ResetStore,        // reset-store (before the first frame: a fresh install)
    SetKey,            // set key NAME N (an integer in the persistent store)
  };
  Kind kind = Kind::Wait;
  int line = 0;            // 1-based line in the file
  float seconds = 0.0f;    // Wait, Move/Drag duration, WaitUntil timeout
  int number = 0;          // ExpectSavedLevel, ExpectKey, SetKey
  std::string word;        // state name, lot name, network mode, key name, Component.field, Component.Operation
  std::string text;        // ExpectLog text, ExpectField value, Click object name, Key name, Call arguments,
                           // ExpectSounds clips (separated by spaces), ExpectNoSound clip
  std::string objectName;  // ExpectField object
  ScenarioTarget target;
  ScenarioTarget to;  // Drag destination
};

struct Scenario {
  std::string file;
  std::vector<ScenarioStep> steps;
};

/// Parses a scenario. On a malformed line returns false with "FILE:LINE: what was expected".
bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error);

}  // namespace tools
