#pragma once
// The text form of level files, byte for byte the same on every platform: keys in insertion
// order, one space of indent per level, ASCII only, and numbers written by our own rules rather
// than by the standard library's (whose shortest float forms differ between libraries, and
// std::to_chars for floating point is missing from some). A number keeps its kind: an integer
// prints as "3", a floating-point value always with a point or an exponent ("3.0", "0.01",
// "1e-05"), in the shortest form that reads back as the same double.

#include <string>

#include "engine/data/Json.h"

namespace Game {

class LevelJson {
 public:
  /// `json` as a file's text (a newline at the end).
  static std::string Dump(const engine::Json& json);
  /// The shortest decimal that reads back as `value`, written as described above.
  static std::string FormatDouble(double value);
  /// `value` rounded to `digits` decimal places, exact ties to even (as for the decimal value of
  /// the double, not of its shortest form).
  static double Round(double value, int digits);
};

}  // namespace Game
