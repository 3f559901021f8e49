#include "game/Cars/CarController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/Cables/AttachPoint.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "game/Game/GameplayController.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(CarController, "CarController");

namespace {

constexpr float kDriveSpeed = 12.0f;    // world units per second on the first leg
constexpr float kTurnSeconds = 0.25f;   // the turn before backing in or driving off
constexpr float kFinalSeconds = 1.5f;   // backing into the lot, or the last stretch to the finish
constexpr float kChargeSeconds = 4.0f;  // accumulated charging time
constexpr float kFailCheckSeconds = 2.0f;
constexpr int kTickSeconds = 5;          // the countdown ticks through its last seconds
constexpr float kChargePitchRise = 0.5f;  // the charging hum ends this much higher than it starts

// The rotation that looks along `direction`, or `current` when there is no direction to look along.
engine::Quat LookAlong(const engine::Vec3& direction, const engine::Quat& current) {
  if (glm::length(direction) <= 1e-6f) return current;
  return engine::Math::LookRotation(direction, engine::Math::Up);
}
}  // namespace

void CarController::Awake() {
  if (AttachPoint* socket = attachPoint.Get()) {
    socket->onVoltChanged.Subscribe(this,
                                    static_cast<void (CarController::*)(int)>(&CarController::CheckVolt));
    socket->onAttached.Subscribe(this, static_cast<void (CarController::*)()>(&CarController::CheckVolt));
    socket->onRemoved.Subscribe(this, &CarController::OnPlugRemoved);
  } else {
    engine::Log::Error(name() + ": CarController.attachPoint is not set; the car cannot be charged");
  }
  // The socket opens once the car has parked: a plug claimed on the way in would be left behind
  // where the car picked it up.
  SetSocketOpen(false);
  if (engine::GameObject* ui = canvas.Get()) ui->SetActive(false);

  if (const LevelManager* level = GetComponentInParent<LevelManager>(true)) {
    isDestroyed = level->isCarDestroyed;
    _levelType = level->levelType;
  } else {
    engine::Log::Error(name() + ": CarController found no LevelManager above it; it plays as a plain car");
  }

  if (_levelType == LevelManager::LevelType::ColorFill) {
    if (engine::Renderer* body = renderer.Get()) {
      body->SetSharedMaterial(fillMaterial);
      _material = body->material();
      _material->SetFloat("_Cutoff", cutOffStart);
    } else {
      engine::Log::Error(name() + ": CarController.renderer is not set; the body cannot fill");
    }
  }
}

void CarController::Start() {
  if (engine::Text* label = voltText.Get()) label->text = std::to_string(requiredVolt);
  MoveToChargePoint();

  engine::Image* swatch = colorPicker.Get();
  if (!swatch) return;
  const bool colourLevel =
      _levelType == LevelManager::LevelType::ColorMix || _levelType == LevelManager::LevelType::ColorFill;
  swatch->gameObject().SetActive(colourLevel);
  if (!colourLevel) return;
  const GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const auto colour = manager->voltColor.find(requiredVolt);
  if (colour != manager->voltColor.end()) {
    swatch->color = colour->second;
  } else {
    engine::Log::Error(name() + ": GameManager.voltColor has no colour for " + std::to_string(requiredVolt) +
                       " V");
  }
}

void CarController::OnDestroy() {
  StopSounds();
  engine::Tween::KillTweensOf(transform());
  if (AttachPoint* socket = attachPoint.Get()) {
    socket->onVoltChanged.Unsubscribe(this,
                                      static_cast<void (CarController::*)(int)>(&CarController::CheckVolt));
    socket->onAttached.Unsubscribe(this, static_cast<void (CarController::*)()>(&CarController::CheckVolt));
    socket->onRemoved.Unsubscribe(this, &CarController::OnPlugRemoved);
  }
}

void CarController::StopSounds() {
  _chargeHum.Stop();
  _warning.Stop();
}

void CarController::OnPlugRemoved() {
  _warning.Stop();
}

// [drive in]

void CarController::MoveToChargePoint() {
  CarStageController* lots = carStageController.Get();
  if (!lots) {
    engine::Log::Error(name() + ": CarController.carStageController is not set; the car stays where it is");
    return;
  }
  _carLot = lots->GetEmptySit();
  if (_carLot) {
    DriveIn();
  } else {
    StartCoroutine(WaitForLot());
  }
}

// Every lot was full when the car came (all authored full, or an extra car): it waits at its
// spawn point and takes the first lot that frees.
engine::Routine CarController::WaitForLot() {
  co_await engine::WaitUntil{[this] {
    if (CarStageController* lots = carStageController.Get()) _carLot = lots->GetEmptySit();
    return static_cast<bool>(_carLot);
  }};
  DriveIn();
}

void CarController::DriveIn() {
  const CarStageController::CarLot* lot = _carLot.Get();
  const engine::Transform* parking = lot ? lot->position.Get() : nullptr;
  if (!parking) {
    engine::Log::Error(name() + ": the claimed lot has no position transform; the car stays where it is");
    return;
  }
  GameSounds::Play(GameSounds::Cue::CarArrive);
  DriveFirstLeg(*parking, [this] {
    const CarStageController::CarLot* claimed = _carLot.Get();
    const engine::Transform* spot = claimed ? claimed->position.Get() : nullptr;
    if (!spot) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 l = spot->position();
    // Turn straight away from the lot (towards 2P - L), then back in.
    engine::Tween::Rotate(transform(), LookAlong(p - l, transform().rotation()), kTurnSeconds)
        .SetLink(*this)
        .OnComplete([this, l] {
          GameSounds::Play(GameSounds::Cue::CarBackIn);
          engine::Tween::Move(transform(), l, kFinalSeconds).SetLink(*this).OnComplete([this] {
            StartTimer();
          });
        });
  });
}

void CarController::DriveFirstLeg(const engine::Transform& target, std::function<void()> onArrived) {
  const engine::Vec3 d = target.position() - transform().position();
  // World axes, not the target's own: its facing only picks which one comes first.
  const engine::Vec3 axis =
      target.forward().z > 0.0f ? engine::Vec3(1.0f, 0.0f, 0.0f) : engine::Vec3(0.0f, 0.0f, 1.0f);
  const engine::Vec3 v = glm::dot(d, axis) * axis;
  const engine::Vec3 w = transform().position() + v;
  transform().LookAt(w);
  engine::Tween::Move(transform(), w, glm::length(v) / kDriveSpeed)
      .SetLink(*this)
      .OnComplete(std::move(onArrived));
}

// [countdown]

void CarController::StartTimer() {
  if (_hasLeft || _isBurned) return;
  if (engine::GameObject* ui = canvas.Get()) ui->SetActive(true);
  SetSocketOpen(true);
  const float duration = engine::Random::Range(20.0f, 25.0f);
  _nextTick = kTickSeconds;
  _timer = engine::Tween::Value(1.0f, 0.0f, duration,
                                [this, duration](float e) {
                                  if (engine::Image* image = timer.Get()) {
                                    image->color = gradient.Evaluate(e);
                                    image->fillAmount = e;
                                  }
                                  // The indicator is eased; the ticks follow the seconds left.
                                  const float left = duration - _timer.Elapsed();
                                  if (_nextTick > 0 && left <= static_cast<float>(_nextTick)) {
                                    --_nextTick;
                                    GameSounds::Play(GameSounds::Cue::CountdownTick);
                                  }
                                })
               .SetLink(*this)
               .OnComplete([this] { CountdownRanOut(); });
}

void CarController::CountdownRanOut() {
  if (_hasLeft || _isBurned) return;
  GameSounds::Play(GameSounds::Cue::CarUncharged);
  LeaveLot(false);
  MoveToEnd();  // the canvas stays shown
}

// [plugs]

void CarController::CheckVolt() {
  const AttachPoint* socket = attachPoint.Get();
  const CableEndPoint* plug = socket ? socket->cableEndPoint.Get() : nullptr;
  if (!plug) return;
  if (plug->volt == requiredVolt) {
    StartCharge();
  } else if (plug->volt > requiredVolt) {
    CheckFail();
  }
}

void CarController::CheckVolt(int currentVolt) {
  if (currentVolt == requiredVolt) {
    StartCharge();
    return;
  }
  const AttachPoint* socket = attachPoint.Get();
  const CableEndPoint* plug = socket ? socket->cableEndPoint.Get() : nullptr;
  if (plug && plug->volt > requiredVolt) CheckFail();
}

void CarController::StartCharge() {
  // A box may re-send the same voltage while the car charges: one routine, one finish.
  if (_hasLeft || _isBurned || _chargeRoutine.IsRunning()) return;
  _chargeRoutine = StartCoroutine(Charge());
}

void CarController::CheckFail() {
  if (!isDestroyed || _hasLeft || _isBurned) return;
  // The warning lasts the 2 s of the check, so the player can still pull the plug.
  if (!_warning.IsPlaying()) _warning = GameSounds::Play(GameSounds::Cue::OverVoltWarning);
  // Linked to the car: a check pending when the level is destroyed never runs.
  engine::Tween::DelayedCall(kFailCheckSeconds, [this] {
    if (_hasLeft || _isBurned) return;
    const AttachPoint* socket = attachPoint.Get();
    const CableEndPoint* plug = socket ? socket->cableEndPoint.Get() : nullptr;
    if (plug && plug->volt != requiredVolt) {
      Explode();
    } else {
      _warning.Stop();
    }
  }).SetLink(*this);
}

void CarController::Explode() {
  _isBurned = true;
  // A burned car stays in its lot and never reports: its countdown and any charge stop here, so
  // the lots can never count a lost level as won.
  _timer.Kill();
  if (_chargeRoutine.IsRunning()) StopCoroutine(_chargeRoutine);
  StopSounds();
  GameSounds::Play(GameSounds::Cue::Explosion);
  if (engine::ParticleSystem* effect = explode.Get()) effect->Play();
  if (engine::Renderer* body = renderer.Get()) body->SetSharedMaterial(burnMat);
  GameManager* manager = GameManager::Instance();
  GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
  if (gameplay) {
    gameplay->FinishGameplay(false, 1.0f);
  } else {
    engine::Log::Error(name() + ": the car exploded but there is no gameplay controller to fail");
  }
}

// [charge]

engine::Routine CarController::Charge() {
  if (engine::Transform* display = chargeDisplay.Get()) engine::Tween::Scale(*display, 2.0f, 0.5f);
  const std::shared_ptr<engine::Material> indicator =
      fillRender ? fillRender->material() : std::shared_ptr<engine::Material>();
  if (engine::Image* image = timer.Get()) image->SetEnabled(false);
  if (_levelType == LevelManager::LevelType::ColorFill && _material) {
    // It runs its full time even when the plug is pulled; a new charge takes over from it.
    _fillTween.Kill();
    _fillTween = engine::Tween::Value(cutOffStart, cutOffEnd, kChargeSeconds,
                                      [this](float cutoff) { _material->SetFloat("_Cutoff", cutoff); })
                     .SetEase(engine::Ease::Linear)
                     .SetLink(*this);
  }
  _timer.Kill();  // the countdown stops for good; its expiry never runs
  // The hum picks up where an interrupted charge left off.
  _chargeHum.Stop();
  _chargeHum = GameSounds::PlayLoop(GameSounds::Cue::Charging,
                                    1.0f + kChargePitchRise * std::min(timeElapsed / kChargeSeconds, 1.0f));

  while (true) {
    // Elapsed time first: a charge that reached its time finishes even if the plug was just pulled.
    if (timeElapsed >= kChargeSeconds) {
      _chargeHum.Stop();
      FinishCharge();
      co_return;
    }
    const AttachPoint* socket = attachPoint.Get();
    if (!socket || socket->isEmpty) {
      _chargeHum.Stop();
      if (engine::Transform* display = chargeDisplay.Get()) engine::Tween::Scale(*display, 1.0f, 0.5f);
      co_return;
    }
    const float t = timeElapsed;
    timeElapsed = t + engine::Time::DeltaTime();
    if (indicator) indicator->SetFloat("_VClip", 1.0f - t / kChargeSeconds);
    _chargeHum.SetPitch(1.0f + kChargePitchRise * std::min(timeElapsed / kChargeSeconds, 1.0f));
    co_await engine::WaitForEndOfFrame{};
  }
}

void CarController::FinishCharge() {
  if (_hasLeft || _isBurned) return;
  GameSounds::Play(GameSounds::Cue::CarCharged);
  if (engine::Transform* display = chargeDisplay.Get()) engine::Tween::Scale(*display, 1.0f, 0.5f);
  if (engine::GameObject* ui = canvas.Get()) ui->SetActive(false);
  LeaveLot(true);
  MoveToEnd();
}

void CarController::LeaveLot(bool charged) {
  _hasLeft = true;
  if (charged) {
    if (CarStageController::CarLot* lot = _carLot.Get()) lot->isFull = false;
    // Scored before the report, which may be the one that wins the level.
    const GameManager* manager = GameManager::Instance();
    if (GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr)
      gameplay->CarCharged(transform().position());
    OnChargeFinished.Invoke(true);
  } else {
    OnChargeFinished.Invoke(false);
    if (CarStageController::CarLot* lot = _carLot.Get()) lot->isFull = false;
  }
  SetSocketOpen(false);
  const AttachPoint* socket = attachPoint.Get();
  if (CableEndPoint* plug = socket ? socket->cableEndPoint.Get() : nullptr) {
    plug->RemoveAttachment();
    plug->ReleaseCable();
  }
}

void CarController::SetSocketOpen(bool open) {
  AttachPoint* socket = attachPoint.Get();
  if (!socket) return;
  std::vector<engine::Collider*> volumes;
  socket->gameObject().GetComponents<engine::Collider>(volumes);
  for (engine::Collider* volume : volumes) volume->SetEnabled(open);
}

// [drive out]

void CarController::MoveToEnd() {
  const engine::Transform* end = finishPoint.Get();
  if (!end) {
    engine::Log::Error(name() + ": CarController.finishPoint is not set; the car leaves at once");
    engine::Destroy(gameObject());
    return;
  }
  DriveFirstLeg(*end, [this] {
    const engine::Transform* finish = finishPoint.Get();
    if (!finish) {
      engine::Destroy(gameObject());
      return;
    }
    const engine::Vec3 target = finish->position();
    engine::Tween::Rotate(transform(), LookAlong(target - transform().position(), transform().rotation()),
                          kTurnSeconds)
        .SetLink(*this)
        .OnComplete([this, target] {
          engine::Tween::Move(transform(), target, kFinalSeconds).SetLink(*this).OnComplete([this] {
            engine::Destroy(gameObject());
          });
        });
  });
}
