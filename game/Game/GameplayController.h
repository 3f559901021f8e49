#pragma once
// One attempt at the current level: announces the start of gameplay, ends it after a delay,
// advances the level on a win, and rebuilds the level object between attempts. It also keeps the
// attempt's score: the cars charged, the stars a win earns (the best per level is saved) and the
// coins each charged car pays.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/Utilities/MiniGameController.h"

class LevelControllerSimple;
class CameraController;

class GameplayController : public engine::Component {
 public:
  /// Invoked after the delay of each FinishGameplay call, with its success flag.
  engine::Event<bool> OnGameplayFinished;
  /// Invoked when gameplay starts (cars spawn, the game camera blends in).
  engine::Event<> OnGameplayStarted;

  engine::Ref<LevelControllerSimple> levelController;
  engine::Ref<MiniGameController> miniGameController;  // the mini-game host; nothing here uses it
  engine::Ref<CameraController> cameraController;
  /// Coins each car charged during the attempt pays, flying from the car to the counter.
  int coinsPerChargedCar = 3;
  /// Coins a win with every car charged (three stars) pays on top, from the last car charged.
  int threeStarCoins = 10;

  /// What a won attempt earned; kept until the next win.
  struct LevelResult {
    int level = 0;        ///< the level number played (the replayed one in a replay)
    int carsCharged = 0;  ///< cars of the attempt that left charged
    int carsTotal = 0;    ///< cars of the level
    int stars = 0;        ///< 1 to 3
    int bestBefore = 0;   ///< the level's saved best before this win (0: first win)
    int coins = 0;        ///< coins the attempt paid, the three-star bonus included
  };

  /// Coins earned during play: (world position they fly from, count). The coin counter flies them in.
  engine::Event<engine::Vec3, int> OnCoinsEarned;

  /// True from the start of gameplay until FinishGameplay.
  bool IsActive() const { return _isActive; }
  void SetIsActive(bool active) { _isActive = active; }

  void StartGameplay();
  /// Ends gameplay: on success the level advances at once; `delay` real seconds later (the time
  /// scale does not slow it) `onFinished` runs, OnGameplayFinished is announced and a haptic plays.
  void FinishGameplay(bool success, float delay = 0.0f, std::function<void()> onFinished = {});
  /// Cuts to the start camera and rebuilds the level at the current index. A finish still
  /// waiting to be announced belonged to the level replaced: it is dropped.
  void NextLevel();
  void RetryGameplay();
  /// Steps the level back and announces a successful finish at once.
  void PrevLevel();

  /// A car of the level left its lot charged at `position`. While the attempt is live it counts
  /// towards the stars and pays coinsPerChargedCar; after the attempt ended it changes nothing.
  void CarCharged(const engine::Vec3& position);
  /// Cars charged in the attempt so far.
  int CarsCharged() const { return _carsCharged; }
  /// The last win's result.
  const LevelResult& lastResult() const { return _lastResult; }

  template <class V>
  void Reflect(V& v) {
    v("levelController", levelController);
    v("miniGameController", miniGameController);
    v("cameraController", cameraController);
    v("coinsPerChargedCar", coinsPerChargedCar);
    v("threeStarCoins", threeStarCoins);
  }

 protected:
  void OnDestroy() override;

 private:
  void RestartLevel() { NextLevel(); }
  /// Scores the attempt just won, before the level advances: stars, the saved best, the bonus.
  void RecordWin();
  /// Cars of the level now built (its charging lots' target volts).
  int CarsInLevel() const;

  bool _isActive = false;
  int _carsCharged = 0;
  int _coinsPaid = 0;
  engine::Vec3 _lastChargedAt{0.0f};
  LevelResult _lastResult;
  /// Finish announcements not made yet.
  std::vector<engine::TweenHandle> _pendingFinishes;
};
