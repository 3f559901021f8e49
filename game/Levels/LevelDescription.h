#pragma once
// A level in its compact form: the row of the authored level table (tools/content/make_levels.py)
// or what the daily puzzle's generator picks. Sources with their volts or colours and plug
// counts, combiner boxes with their operations and places, the number of lots, the cars' volts
// in order and a plan that wins the level; LevelBuilder turns it into the level template's JSON.
//
// Plugs are named as in the table: "A1" is the first plug of source A, a box's id names its
// output plug. The plan's steps, played in order: a plug into a box input, a plug pulled out of
// its box (it goes home), a plug into the next car.

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/Cables/CableAttachment.h"
#include "game/Cables/ColorType.h"
#include "game/Levels/LevelManager.h"

namespace Game {

struct LevelDescription {
  /// A number as the table writes it: 2 and 2.0 print differently in the level file.
  struct Number {
    double value = 0.0;
    bool isFloat = true;
  };
  struct Source {
    std::string id;                   ///< one letter, "A"
    int volt = 0;                     ///< a colour cable's volt comes from its colour
    std::optional<ColorType> colour;  ///< none: a plain cable
    int plugs = 1;
  };
  struct Box {
    std::string id;  ///< one letter, "P"
    CableAttachment::OperationType op = CableAttachment::OperationType::Additive;
    Number x;  ///< world units, level root at the origin
    Number z;
  };
  struct Step {
    enum class Kind { In, Out, Car };
    Kind kind = Kind::Car;
    std::string plug;  ///< "A1" or a box id
    std::string box;   ///< Kind::In: the box taking the plug
    int input = 0;     ///< Kind::In: 0 or 1
  };

  int band = 0;      ///< the authored ramp's band, 0 for a generated level
  std::string idea;  ///< one line for the designers' table
  std::vector<Source> sources;
  std::vector<Box> boxes;
  int lots = 1;  ///< 1, 2 or 3
  std::vector<int> targets;
  std::vector<Step> plan;
  LevelManager::LevelType kind = LevelManager::LevelType::Default;
  bool destroy = false;  ///< cars explode on too high a voltage
  bool hand = false;     ///< the tutorial hand shows

  /// The volt a colour cable carries, so that every product names one mix: Red 2, Blue 3,
  /// Yellow 5, Purple 7.
  static int ColourVolt(ColorType colour);
  /// Plug names in the order the plugs stand, left to right.
  std::vector<std::string> PlugNames() const;
  const Box* FindBox(const std::string& id) const;

  /// Reads one row in the table's JSON form (ToJson); faults name `where` and the field.
  static bool FromJson(const engine::Json& json, const std::string& where, LevelDescription& out,
                       std::vector<std::string>& faults);
  engine::Json ToJson() const;

  /// Plays the plan through a model of the puzzle without time (a box has switched on before its
  /// output is used): every car must get exactly its voltage, in car order. One sentence per
  /// fault; empty when the plan wins.
  std::vector<std::string> CheckPlan() const;
};

}  // namespace Game
