/*
 * Scores an attempt and carries it from start to finish. StartGameplay makes it live, CarCharged
 * adds cars and coins while it is, and FinishGameplay closes it, records a win and queues the
 * delayed announcement. NextLevel drops what is still queued, zeroes the counters and has the
 * level controller rebuild the level. PrevLevel stands apart: it steps back and announces at once.
 */
#include "game/Game/GameplayController.h"

#include <algorithm>

#include "game/Cars/CarStageController.h"
#include "game/Game/CameraController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelStars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(GameplayController, "GameplayController");

void GameplayController::StartGameplay() {
  _isActive = true;
  if (!OnGameplayStarted.IsEmpty()) OnGameplayStarted.Invoke();
}

void GameplayController::FinishGameplay(bool success, float delay, std::function<void()> onFinished) {
  // Only the first finish of an attempt scores it; every call still advances and announces.
  const bool scores = _isActive;
  _isActive = false;
  if (success) {
    // Must come before IncreaseLevel, which ends a replay or raises the saved level: PlayingLevel
    // would then name another level, and the stars would be stored under that one.
    if (scores) RecordWin();
    if (LevelControllerSimple* levels = levelController.Get()) {
      levels->IncreaseLevel();
    } else {
      engine::Log::Error(name() + ": GameplayController.levelController is not set");
    }
  }
  // Announcements already made leave the list; the list stays small (one or two per attempt).
  _pendingFinishes.erase(std::remove_if(_pendingFinishes.begin(), _pendingFinishes.end(),
                                        [](const engine::TweenHandle& h) { return !h.IsActive(); }),
                         _pendingFinishes.end());
  _pendingFinishes.push_back(engine::Tween::DelayedCall(
                                 delay,
                                 [this, success, onFinished] {
                                   // Runs ahead of the event, so whatever the caller does here is
                                   // done before subscribers hear the result.
                                   if (onFinished) onFinished();
                                   if (!OnGameplayFinished.IsEmpty()) OnGameplayFinished.Invoke(success);
                                   if (success) {
                                     engine::Haptics::PlaySuccess();
                                   } else {
                                     engine::Haptics::PlayFailure();
                                   }
                                 },
                                 true)
                                 .SetLink(*this));
}

void GameplayController::RecordWin() {
  LevelResult result;
  const LevelControllerSimple* levels = levelController.Get();
  result.level = levels ? levels->PlayingLevel() : Save::LevelSaveData::GetLevel();
  result.carsTotal = CarsInLevel();
  result.carsCharged = _carsCharged;
  result.stars = Save::LevelStars::ForResult(result.carsCharged, result.carsTotal);
  // Read before Record, which may overwrite the stored best with this win's stars.
  result.bestBefore = Save::LevelStars::GetBest(result.level);
  // The daily puzzle keeps its own best per date; it never writes a level's stars.
  if (!(levels && levels->IsPlayingDaily())) Save::LevelStars::Record(result.level, result.stars);
  // With the default settings, a win with all 4 cars charged has already paid 4 x 3 = 12 coins,
  // and the bonus makes it 22. A level without cars also earns three stars; its bonus then flies
  // from the origin, as no car has set a position.
  if (result.stars == Save::LevelStars::MaxStars && threeStarCoins > 0) {
    _coinsPaid += threeStarCoins;
    if (!OnCoinsEarned.IsEmpty()) OnCoinsEarned.Invoke(_lastChargedAt, threeStarCoins);
  }
  result.coins = _coinsPaid;
  _lastResult = result;
}

int GameplayController::CarsInLevel() const {
  const LevelControllerSimple* levels = levelController.Get();
  const engine::GameObject* level = levels ? levels->currentLevel.Get() : nullptr;
  const CarStageController* lots = level ? level->GetComponentInChildren<CarStageController>(true) : nullptr;
  // A missing level or missing lots count as 0 cars, which ForResult scores as none missed.
  return lots ? static_cast<int>(lots->targetVolts.size()) : 0;
}

void GameplayController::CarCharged(const engine::Vec3& position) {
  if (!_isActive) return;
  _carsCharged += 1;
  // Kept before the coin check, so the three-star bonus has a starting point even when single cars
  // pay nothing.
  _lastChargedAt = position;
  if (coinsPerChargedCar <= 0) return;
  _coinsPaid += coinsPerChargedCar;
  if (!OnCoinsEarned.IsEmpty()) OnCoinsEarned.Invoke(position, coinsPerChargedCar);
}

void GameplayController::NextLevel() {
  for (engine::TweenHandle& pending : _pendingFinishes) pending.Kill();
  _pendingFinishes.clear();
  // _isActive and _lastResult are left alone: RetryGameplay sets the flag before it calls this,
  // and the last win stays readable.
  _carsCharged = 0;
  _coinsPaid = 0;
  _lastChargedAt = engine::Vec3(0.0f);
  if (CameraController* cameras = cameraController.Get()) {
    cameras->ActivateStartCamera();
  } else {
    engine::Log::Error(name() + ": GameplayController.cameraController is not set");
  }
  if (LevelControllerSimple* levels = levelController.Get()) {
    levels->PrepareNewLevel();
  } else {
    engine::Log::Error(name() + ": GameplayController.levelController is not set");
  }
}

void GameplayController::RetryGameplay() {
  // Sets the flag directly instead of calling StartGameplay, so a retry does not invoke
  // OnGameplayStarted.
  _isActive = true;
  NextLevel();
}

void GameplayController::OnDestroy() {
  _pendingFinishes.clear();
}

void GameplayController::PrevLevel() {
  if (LevelControllerSimple* levels = levelController.Get()) levels->DecreaseLevel();
  // RecordWin is not called on this path, so stepping back reports success without stars or coins.
  if (!OnGameplayFinished.IsEmpty()) OnGameplayFinished.Invoke(true);
  engine::Haptics::PlaySuccess();
}
