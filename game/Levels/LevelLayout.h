#pragma once
// Where the parts of a level stand (world units, level root at the origin) and the checks every
// level's layout passes against the game camera (content/scenes/main.json: GameCamera at
// (0, 17, -6), 66 degrees down, field of view 52, on a 540 x 960 portrait screen):
//   - every touch target (plugs at home, box outputs, box inputs, car sockets) on screen and at
//     least 48 dp from every other;
//   - the car labels over the lots clear of the top corners (coin counter, level label);
//   - no path of the plan crossing an empty socket it is not meant for: a drag, or a plug's
//     straight way home after a car hands it back (from any lot), since a plug on its way is
//     claimed by any empty socket it passes.
// Sources stand at the bottom, their plugs in one row; boxes in the middle; lots at the top.
//
// Every number here is plain double arithmetic (the camera's sine, cosine and tangent are
// written out), so a layout passes or fails alike on every platform.

#include <string>
#include <utility>
#include <vector>

#include "game/Levels/LevelDescription.h"

namespace Game {

class LevelLayout {
 public:
  static constexpr int kPlugLayer = 8;
  static constexpr int kGroundLayer = 9;

  static constexpr double kPlugZ = -4.1;     ///< plugs at home, bottom of the screen
  static constexpr double kSourceZ = -5.4;   ///< source bodies behind them
  static constexpr double kPlugStep = 1.25;  ///< plug spacing along x
  static constexpr double kPlugY = 0.3;      ///< plugs stand on the ground (sphere radius)
  static constexpr double kPlugRadius = 0.3;
  static constexpr double kLotZ = 5.5;              ///< car root when parked
  static constexpr double kCanvasAboveRoof = 0.95;  ///< car canvas centre over the roof
  static constexpr double kCanvasBack = -0.3;       ///< and behind the car's root, towards the camera
  static constexpr int kCarRing = 150;  ///< the car canvas's countdown disc, canvas units (0.01 world units)
  static constexpr double kCanvasTop = 2.05 + kCanvasAboveRoof;  ///< over the van, the tallest car
  static constexpr double kSocketBack = -1.35;  ///< the car's socket, behind its root (parked cars face +Z)
  static constexpr double kRoadZ = 8.6;
  static constexpr double kInputDx = 0.7;    ///< box inputs left and right of the box centre
  static constexpr double kOutputDz = 1.15;  ///< box output plug in front of the box
  static constexpr double kBoxSocketHalf[3] = {0.45, 0.5, 0.45};
  static constexpr double kCarSocketHalf[3] = {0.6, 0.6, 0.5};

  /// The lots' x for 1, 2 or 3 lots.
  static std::vector<double> LotX(int lots);

  struct Point {
    double x = 0.0;
    double z = 0.0;
  };
  /// Every plug's place at home, in PlugNames() order.
  static std::vector<std::pair<std::string, Point>> PlugPositions(const LevelDescription& level);
  /// Input `input` of `box`. Remove takes input 1 minus input 0: its input 1 sits on the left, so
  /// the box reads left - right.
  static Point BoxInput(const LevelDescription::Box& box, int input);
  static Point BoxOutput(const LevelDescription::Box& box);
  static Point LotSocket(int lots, int lot);

  /// Screen pixel (origin bottom-left) of a world point under the game camera.
  static Point Project(double x, double y, double z);

  /// The layout's faults, each "level <number>: ..."; empty when it passes.
  static std::vector<std::string> Check(const LevelDescription& level, const std::string& name);
};

}  // namespace Game
