#pragma once
// The record on the root of every level: what kind of puzzle it is and whether over-volted cars
// explode (each car copies both when it is created), and, for levels built from stage parts, the
// road splines and the finish marker of the build.

#include <vector>

#include "game/Levels/FinishController.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

class PlayerController;

class LevelManager : public engine::Component {
 public:
  /// The kind of puzzle a level is.
  enum class LevelType : int {
    Default = 0,    ///< plain voltage level
    ColorMix = 1,   ///< cars also show a colour swatch for their required voltage
    ColorFill = 2,  ///< as ColorMix, and a car's body fills with colour while it charges
  };

  /// Road splines of a built level, one per child of the root in child order; the builder appends.
  std::vector<engine::Ref<engine::Spline>> splineList;
  /// The finish marker of a built level; set by the builder.
  engine::Ref<FinishController> finishController;
  LevelType levelType = LevelType::Default;
  /// Whether a car given too high a voltage explodes and fails the level.
  bool isCarDestroyed = false;

  /// Receives the runner of a built level; keeps nothing and does nothing.
  void SetPlayer(PlayerController* playerController) { (void)playerController; }

  template <class V>
  void Reflect(V& v) {
    v("splineList", splineList);
    v("finishController", finishController);
    v("levelType", levelType);
    v("isCarDestroyed", isCarDestroyed);
  }
};

CHARGELOT_ENUM_NAMES(LevelManager::LevelType, {LevelManager::LevelType::Default, "Default"},
                     {LevelManager::LevelType::ColorMix, "ColorMix"},
                     {LevelManager::LevelType::ColorFill, "ColorFill"});
