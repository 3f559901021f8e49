#pragma once
// The charging lots of a level and its queue of cars: creates one car per target volt once
// gameplay starts, hands lots out to the cars, counts the cars that leave and wins the level
// when every car has left.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

class CarController;
class GameplayController;

class CarStageController : public engine::Component {
 public:
  /// One charging lot. The controller owns it in `carLots`; a car refers to it through a
  /// CarLotHandle.
  struct CarLot {
    /// Where the car parks; its forward direction decides how the car approaches.
    engine::Ref<engine::Transform> position;
    /// True while a car holds the lot. Authored true: never handed out.
    bool isFull = false;

    template <class V>
    void Reflect(V& v) {
      v("position", position);
      v("isFull", isFull);
    }
  };

  /// One car of the level, in the order of creation.
  struct TargetVolt {
    /// The voltage the car requires (in colour levels also the key of its colour).
    int volt = 0;
    /// The car template to use; empty draws one from `carTemplates`.
    engine::Ref<CarController> targetCar;

    template <class V>
    void Reflect(V& v) {
      v("volt", volt);
      v("targetCar", targetCar);
    }
  };

  /// A lot as a car holds it across frames: its controller and its place in `carLots`. Reads
  /// empty when never claimed or once the controller (the level) is destroyed.
  class CarLotHandle {
   public:
    CarLotHandle() = default;
    CarLotHandle(CarStageController& owner, int index) : _owner(owner), _index(index) {}
    /// The lot, or nullptr. Good for the current frame only.
    CarLot* Get() const;
    CarLot* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int index() const { return _index; }

   private:
    engine::Ref<CarStageController> _owner;
    int _index = -1;
  };

  /// The charging lots, in the order they are handed out. Not resized during play.
  std::vector<CarLot> carLots;
  /// Car templates drawn at random for a target without its own.
  std::vector<engine::Ref<CarController>> carTemplates;
  /// Points cars appear at (a car is created as a child of one).
  std::vector<engine::Ref<engine::Transform>> carSpawnPositions;
  /// Points cars drive to when they leave.
  std::vector<engine::Ref<engine::Transform>> carFinishPositions;
  /// One entry per car, in the order of creation.
  std::vector<TargetVolt> targetVolts;
  /// Number of lots (set before the first frame; informative).
  int carCapacity = 0;
  /// Number of cars of the level (set before the first frame).
  int totalCar = 0;
  /// Cars created so far (informative).
  int currentCarCount = 0;
  /// Cars that have left their lot, charged or not.
  int finishedCarCount = 0;
  /// Of the finished cars, those that left charged (the daily puzzle keeps its best).
  int chargedCarCount = 0;

  /// The start of gameplay: starts CarCreateRoutine.
  void CreateCars();
  /// Creates the first car at once, then each further one at least 3 s of game time later and
  /// only after a lot has been free in between.
  engine::Routine CarCreateRoutine();
  /// Creates the car for the next target volt under a random spawn point.
  void CreateCar();
  /// True when some lot is free.
  bool HasSpace() const;
  /// Claims the first free lot in list order; an empty handle when every lot is full.
  CarLotHandle GetEmptySit();
  /// A car left its lot (true: charged; false: its countdown ran out). The last one wins.
  void UpdateCarCount(bool isSuccessfull);
  /// Creates one more car after 1 to 2 s of real time.
  void GetNewCar();

  template <class V>
  void Reflect(V& v) {
    v("carLots", carLots);
    v("carTemplates", carTemplates);
    v("carSpawnPositions", carSpawnPositions);
    v("carFinishPositions", carFinishPositions);
    v("targetVolts", targetVolts);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Index of the next entry of targetVolts to create.
  int _index = 0;
  // The controller whose start of gameplay this level listens to.
  engine::Ref<GameplayController> _gameplayController;
};

inline CarStageController::CarLot* CarStageController::CarLotHandle::Get() const {
  CarStageController* owner = _owner.Get();
  if (!owner || _index < 0 || _index >= static_cast<int>(owner->carLots.size())) return nullptr;
  return &owner->carLots[static_cast<size_t>(_index)];
}
