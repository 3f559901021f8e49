#pragma once
// The record on the root of every level: what kind of puzzle the level is and whether an
// over-volted car explodes. Cars read both when they are created. Levels assembled at run time
// also keep their road splines and finish marker here.

#include <vector>

#include "Scripts/Levels/FinishController.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

class PlayerController;

class LevelManager : public engine::Component {
 public:
  /// The kind of puzzle: plain voltages, or colour levels (swatches; ColorFill also fills the body).
  enum class LevelType : int { Default = 0, ColorMix = 1, ColorFill = 2 };

  /// Road splines of an assembled level, one per child of the root, in child order.
  std::vector<engine::Ref<engine::Spline>> splineList;
  /// The finish marker of an assembled level.
  engine::Ref<FinishController> finishController;
  LevelType levelType = LevelType::Default;
  /// When true a car given too high a voltage explodes and the level is lost.
  bool isCarDestroyed = false;

  /// Receives the runner of an assembled level; keeps nothing.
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
