#pragma once
// One car: claims a charging lot, drives in and backs into it, shows its required voltage with a
// countdown, charges for 4 s on an exact plug, and drives out to its finish point, where it is
// destroyed. In levels whose cars can be destroyed, a plug that is still too high 2 s after it
// came explodes the car and loses the level.

#include <functional>
#include <memory>

#include "game/Cars/CarStageController.h"
#include "game/Levels/LevelManager.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AttachPoint;

class CarController : public engine::Component {
 public:
  /// Invoked once when the car leaves its lot: true when charged, false when its countdown ran
  /// out. A car that exploded never reports.
  engine::Event<bool> OnChargeFinished;
  /// The exact voltage the car needs (set by the lots before the car's first frame).
  int requiredVolt = 0;
  /// Shows requiredVolt.
  engine::Ref<engine::Text> voltText;
  /// The lot owner (set by the lots at creation).
  engine::Ref<CarStageController> carStageController;
  /// The car's charging socket.
  engine::Ref<AttachPoint> attachPoint;
  /// The countdown indicator (a filled image).
  engine::Ref<engine::Image> timer;
  /// Where the car drives when it leaves (set by the lots at creation).
  engine::Ref<engine::Transform> finishPoint;
  /// The car's UI, hidden until the car has parked.
  engine::Ref<engine::GameObject> canvas;
  /// Countdown colour by remaining fraction (1 full, 0 empty).
  engine::Gradient gradient;
  engine::Ref<engine::ParticleSystem> explode;
  /// The burned look of the body (shared asset).
  std::shared_ptr<engine::Material> burnMat;
  /// The car body.
  engine::Ref<engine::Renderer> renderer;
  /// The charge indicator; its own material's "_VClip" runs from 1 (empty) to 0 (charged).
  engine::Ref<engine::Renderer> fillRender;
  /// The colour swatch shown in colour levels.
  engine::Ref<engine::Image> colorPicker;
  /// Seconds of charging done so far; kept when the plug is pulled, never reset.
  float timeElapsed = 0.0f;
  /// Body material of colour-fill levels (shared asset with a float "_Cutoff").
  std::shared_ptr<engine::Material> fillMaterial;
  /// "_Cutoff" of a fully charged body.
  float cutOffEnd = 1.0f;
  /// "_Cutoff" of an uncharged body.
  float cutOffStart = 0.0f;
  /// Scaled up to 2 while the car charges.
  engine::Ref<engine::Transform> chargeDisplay;
  /// Copied from the level when the car is created: over-volted cars explode.
  bool isDestroyed = false;

  /// A plug entered the socket: charge on the exact voltage, check for failure on a higher one.
  void CheckVolt();
  /// The seated plug's voltage changed to `currentVolt`.
  void CheckVolt(int currentVolt);
  /// The over-voltage response: in levels whose cars explode, a check 2 s of game time later.
  void CheckFail();
  /// The charge routine: 4 s of accumulated time while a plug is seated. At most one runs.
  engine::Routine Charge();
  /// The end of a successful charge: frees the lot, reports, hands the plug back, drives out.
  void FinishCharge();
  /// Claims a lot (waiting at the spawn point while none is free) and drives into it.
  void MoveToChargePoint();
  /// Shows the canvas and starts the 20 to 25 s countdown.
  void StartTimer();
  /// Drives to the finish point and destroys the car there.
  void MoveToEnd();

  /// The lot this car holds (empty before it claimed one).
  const CarStageController::CarLotHandle& carLot() const { return _carLot; }
  LevelManager::LevelType levelType() const { return _levelType; }
  /// The car's own copy of fillMaterial (colour-fill levels only).
  const std::shared_ptr<engine::Material>& fillMaterialInstance() const { return _material; }
  /// True once the car has left its lot (charged or timed out).
  bool HasLeft() const { return _hasLeft; }
  /// True once the car has exploded.
  bool IsBurned() const { return _isBurned; }

  template <class V>
  void Reflect(V& v) {
    v("requiredVolt", requiredVolt);
    v("voltText", voltText);
    v("attachPoint", attachPoint);
    v("timer", timer);
    v("canvas", canvas);
    v("gradient", gradient);
    v("explode", explode);
    v("burnMat", burnMat);
    v("renderer", renderer);
    v("fillRender", fillRender);
    v("colorPicker", colorPicker);
    v("fillMaterial", fillMaterial);
    v("cutOffEnd", cutOffEnd);
    v("cutOffStart", cutOffStart);
    v("chargeDisplay", chargeDisplay);
  }
  /// Run-time state for tools that watch a game (scenario field steps); never loaded or saved.
  template <class V>
  void ReflectState(V& v) {
    v("timeElapsed", timeElapsed);
    bool charging = _chargeRoutine.IsRunning();
    v("charging", charging);
    v("hasLeft", _hasLeft);
    v("isBurned", _isBurned);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForLot();
  void DriveIn();
  /// The first leg towards `target`: along world X when its forward has z > 0, else world Z.
  void DriveFirstLeg(const engine::Transform& target, std::function<void()> onArrived);
  void CountdownRanOut();
  void StartCharge();
  void Explode();
  /// Leaves the lot: frees it, reports, closes the socket and hands any plug back.
  void LeaveLot(bool charged);
  /// Opens or closes the socket's trigger volume.
  void SetSocketOpen(bool open);
  /// The socket was emptied: an over-volt warning has nothing left to warn of.
  void OnPlugRemoved();
  /// Stops the charging hum and the over-volt warning.
  void StopSounds();

  CarStageController::CarLotHandle _carLot;
  engine::TweenHandle _timer;
  std::shared_ptr<engine::Material> _material;
  LevelManager::LevelType _levelType = LevelManager::LevelType::Default;
  engine::RoutineHandle _chargeRoutine;
  engine::TweenHandle _fillTween;
  bool _hasLeft = false;
  bool _isBurned = false;
  engine::VoiceHandle _chargeHum;
  engine::VoiceHandle _warning;
  /// Seconds left at which the countdown ticks next (5 down to 1).
  int _nextTick = 5;
};
