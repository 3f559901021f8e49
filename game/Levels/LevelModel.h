#pragma once
// What the level checker, the autoplay bot and the daily puzzle's generator know about a level:
// its sources with their plugs, its combiner boxes, its cars in order and the rules that bind
// them, read from the level's own components (a loaded template or a live instance), plus every
// authoring fault found on the way.

#include <string>
#include <vector>

#include "game/Cables/AttachPoint.h"
#include "game/Cables/CableAttachment.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cables/InteractionController.h"
#include "game/Cables/SourceController.h"
#include "game/Cars/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Levels/LevelManager.h"
#include "engine/core/GameObject.h"

namespace Game {

/// A plug that leaves a source: the leaves of every plan.
struct SourcePlug {
  CableEndPoint* plug = nullptr;
  int source = 0;  ///< index into LevelModel::sources
  int number = 1;  ///< 1-based among its source's plugs
};

struct ModelSource {
  SourceController* controller = nullptr;
  std::string name;  ///< "A", "B", ... in the order the sources appear in the level
  int volt = 0;
};

struct ModelBox {
  CableAttachment* box = nullptr;
  CableAttachment::OperationType op = CableAttachment::OperationType::Additive;
  AttachPoint* inputs[2] = {nullptr, nullptr};
  CableEndPoint* output = nullptr;
  bool IsColor() const {
    return op == CableAttachment::OperationType::ColorMix || op == CableAttachment::OperationType::ColorFill;
  }
};

/// One car of the level, in the order the lots create them.
struct ModelCar {
  int volt = 0;
};

class LevelModel {
 public:
  /// Seconds a car charges, a box takes to switch on, and the shortest countdown.
  static constexpr float kChargeSeconds = 4.0f;
  static constexpr float kCountdownSeconds = 20.0f;

  /// Reads the level under `root`. `manager` holds the colour tables and `interaction` the plug
  /// layers (either may be nullptr, which is itself a fault).
  static LevelModel Build(const engine::GameObject& root, const GameManager* manager,
                          const InteractionController* interaction);

  LevelManager::LevelType levelType = LevelManager::LevelType::Default;
  bool isCarDestroyed = false;
  std::vector<ModelSource> sources;
  std::vector<SourcePlug> plugs;
  std::vector<ModelBox> boxes;
  std::vector<ModelCar> cars;
  /// Lots a car can be given (not authored full).
  int freeLots = 0;
  /// Authoring faults, one sentence each.
  std::vector<std::string> faults;

  /// The value a box makes of its two inputs (Remove: in1 - in0 clamped to 0..100).
  static int Combine(CableAttachment::OperationType op, int in0, int in1);

 private:
  void ReadSources(const engine::GameObject& root, const InteractionController* interaction);
  void ReadBoxes(const engine::GameObject& root, const InteractionController* interaction);
  void ReadCars(const engine::GameObject& root);
  void CheckPlug(const CableEndPoint* plug, const std::string& what,
                 const InteractionController* interaction);
  void CheckColors(const GameManager* manager);
};

}  // namespace Game
