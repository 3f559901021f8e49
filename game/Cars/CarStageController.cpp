/*
 * Turns the list of target volts into cars one at a time and tallies how they leave. The start of
 * gameplay launches a routine that creates a car, pauses, waits for a free lot and repeats. Each
 * car gets its needs and a way back to this controller, claims a lot through GetEmptySit and later
 * reports through OnChargeFinished. The lots' isFull flags link the two sides: a claim sets the
 * flag here, and the car's release lets the routine go on.
 */
#include "game/Cars/CarStageController.h"

#include <string>

#include "game/Cars/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(CarStageController, "CarStageController");

void CarStageController::Start() {
  carCapacity = static_cast<int>(carLots.size());
  // Fixed here, before any car is created, because UpdateCarCount compares against it to find the
  // last report.
  totalCar = static_cast<int>(targetVolts.size());
  GameManager* manager = GameManager::Instance();
  _gameplayController = manager ? manager->gameplayController : engine::Ref<GameplayController>();
  if (GameplayController* gameplay = _gameplayController.Get()) {
    gameplay->OnGameplayStarted.Subscribe(this, &CarStageController::CreateCars);
  } else {
    engine::Log::Error(name() + ": CarStageController found no gameplay controller; no car will come");
  }
}

void CarStageController::OnDestroy() {
  if (GameplayController* gameplay = _gameplayController.Get())
    gameplay->OnGameplayStarted.Unsubscribe(this, &CarStageController::CreateCars);
}

void CarStageController::CreateCars() {
  StartCoroutine(CarCreateRoutine());
}

engine::Routine CarStageController::CarCreateRoutine() {
  for (size_t i = 0; i < targetVolts.size(); ++i) {
    CreateCar();
    // The pause comes before the lot check, so a lot claimed during these 2 s already counts as
    // full. With another lot free the gap between cars is 2 s plus 1 to 3 s. Nothing is reserved
    // for the next car.
    co_await engine::WaitForSeconds{2.0f};
    co_await engine::WaitUntil{[this] { return HasSpace(); }};
    co_await engine::WaitForSeconds{engine::Random::Range(1.0f, 3.0f)};
  }
}

void CarStageController::CreateCar() {
  if (_index < 0 || _index >= static_cast<int>(targetVolts.size())) {
    engine::Log::Error(name() + ": CarStageController has no target volt " + std::to_string(_index) +
                       " to create");
    return;
  }
  const TargetVolt& target = targetVolts[static_cast<size_t>(_index)];
  const CarController* carTemplate = target.targetCar.Get();
  // Only a reference that was never set leads to a random draw. One that was set but no longer
  // resolves ends in the error below.
  if (!target.targetCar.WasSet()) {
    const int k = engine::Random::Range(0, static_cast<int>(carTemplates.size()));
    if (k < static_cast<int>(carTemplates.size())) carTemplate = carTemplates[static_cast<size_t>(k)].Get();
  }
  if (!carTemplate) {
    engine::Log::Error(name() + ": CarStageController has no car template for target volt " +
                       std::to_string(_index));
    return;
  }
  const int s = engine::Random::Range(0, static_cast<int>(carSpawnPositions.size()));
  engine::Transform* spawn = s < static_cast<int>(carSpawnPositions.size())
                                 ? carSpawnPositions[static_cast<size_t>(s)].Get()
                                 : nullptr;
  if (!spawn) {
    engine::Log::Error(name() + ": CarStageController.carSpawnPositions has no live entry " +
                       std::to_string(s));
    return;
  }
  // Instantiate runs the car's Awake; its Start (which reads what is set below) comes later.
  CarController& car = scene().Instantiate(*carTemplate, spawn, false);
  car.requiredVolt = target.volt;
  // Advances only once a car exists; after an early return above, the next call tries the same
  // entry again.
  _index += 1;
  const int f = engine::Random::Range(0, static_cast<int>(carFinishPositions.size()));
  if (f < static_cast<int>(carFinishPositions.size())) {
    car.finishPoint = carFinishPositions[static_cast<size_t>(f)];
  } else {
    engine::Log::Error(name() + ": CarStageController.carFinishPositions is empty");
  }
  car.carStageController = this;
  currentCarCount += 1;
  car.OnChargeFinished.Subscribe(this, &CarStageController::UpdateCarCount);
}

bool CarStageController::HasSpace() const {
  for (const CarLot& lot : carLots)
    if (!lot.isFull) return true;
  return false;
}

CarStageController::CarLotHandle CarStageController::GetEmptySit() {
  for (size_t i = 0; i < carLots.size(); ++i) {
    if (!carLots[i].isFull) {
      // Marked before the handle is returned, so a second car asking in the same frame gets
      // another lot.
      carLots[i].isFull = true;
      return CarLotHandle(*this, static_cast<int>(i));
    }
  }
  return {};
}

void CarStageController::UpdateCarCount(bool isSuccessfull) {
  // A charged car and a timed-out one count alike towards the end of the level.
  finishedCarCount += 1;
  if (isSuccessfull) chargedCarCount += 1;
  // Equality lets just one report end the level: with three cars, the first two return here and
  // the third goes on.
  if (finishedCarCount != totalCar) return;
  if (GameplayController* gameplay = _gameplayController.Get()) {
    gameplay->FinishGameplay(true, 2.0f);
  } else {
    engine::Log::Error(name() + ": CarStageController has no gameplay controller to finish");
  }
}

void CarStageController::GetNewCar() {
  // Shares _index with the routine, so this takes the next target volt early and adds none beyond
  // the list.
  engine::Tween::DelayedCall(
      engine::Random::Range(1.0f, 2.0f), [this] { CreateCar(); }, true)
      .SetLink(*this);
}
