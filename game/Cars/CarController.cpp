#include "game/Cars/CarController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Cables/AttachPoint.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "game/Game/GameplayController.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Shader.h"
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

int EmissionId() {
  static const int id = engine::Shader::PropertyToID("_EmissionColor");
  return id;
}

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
  if (engine::GameObject* warning = overVoltWarning.Get()) warning->SetActive(false);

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
    ShowSwatchLetters(*manager, colour->second);
  } else {
    engine::Log::Error(name() + ": GameManager.voltColor has no colour for " + std::to_string(requiredVolt) +
                       " V");
  }
}

void CarController::ShowSwatchLetters(const GameManager& manager, const engine::Rgba& colour) {
  engine::Text* label = swatchLabel.Get();
  if (!label) return;
  // The swatch names its colour as the plugs do, by the letters of the cables that mix to it:
  // the first pair of the mixing table (in its authored order) that gives this very colour.
  const auto letter = [](ColorType c) { return std::string(1, engine::EnumToString(c)[0]); };
  label->text.clear();
  const auto& keys = manager.colorMix.keyData;
  const auto& values = manager.colorMix.valueData;
  for (size_t i = 0; i < keys.size() && i < values.size() && label->text.empty(); ++i)
    if (values[i] == colour)
      label->text = keys[i].color1 == keys[i].color2 ? letter(keys[i].color1)
                                                     : letter(keys[i].color1) + "+" + letter(keys[i].color2);
  for (const auto& [key, value] : manager.colorMix)  // a table made in code has no authored order
    if (label->text.empty() && value == colour)
      label->text =
          key.color1 == key.color2 ? letter(key.color1) : letter(key.color1) + "+" + letter(key.color2);
  // Dark letters on a light swatch, white on a dark one: whichever reads better (WCAG contrast).
  const auto luminance = [](const engine::Rgba& c) {
    const auto channel = [](float v) {
      return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  // Near black: the mid-tone swatches (the pure cable colours) reach 4.5:1 only against it.
  const engine::Rgba dark(0.067f, 0.067f, 0.067f, 1.0f);  // #111111
  const float l = luminance(colour);
  const float onWhite = (1.05f) / (l + 0.05f);
  const float onDark = (l + 0.05f) / (luminance(dark) + 0.05f);
  label->color = onDark > onWhite ? dark : engine::Rgba(1.0f, 1.0f, 1.0f, 1.0f);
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
  // The warning counts down to the earliest check; checks come in order, so the queue is a list
  // of times sorted by arrival. A full queue drops the newest: the earliest decides the fuse.
  if (_pendingChecks < kMaxPendingChecks)
    _checkTimes[static_cast<size_t>(_pendingChecks++)] = engine::Time::Seconds() + kFailCheckSeconds;
  // The warning lasts the 2 s of the check, so the player can still pull the plug.
  if (!_warning.IsPlaying()) _warning = GameSounds::Play(GameSounds::Cue::OverVoltWarning);
  // Linked to the car: a check pending when the level is destroyed never runs.
  engine::Tween::DelayedCall(kFailCheckSeconds, [this] {
    if (_pendingChecks > 0) {
      for (int i = 1; i < _pendingChecks; ++i)
        _checkTimes[static_cast<size_t>(i - 1)] = _checkTimes[static_cast<size_t>(i)];
      --_pendingChecks;
    }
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

bool CarController::IsOverVolted() const {
  if (_pendingChecks == 0 || _hasLeft || _isBurned) return false;
  const AttachPoint* socket = attachPoint.Get();
  const CableEndPoint* plug = socket ? socket->cableEndPoint.Get() : nullptr;
  return plug && plug->volt != requiredVolt;
}

float CarController::SecondsToExplosion() const {
  if (_pendingChecks == 0) return 0.0f;
  return std::max(0.0f, static_cast<float>(_checkTimes[0] - engine::Time::Seconds()));
}

void CarController::Update() {
  const bool warn = IsOverVolted();
  if (warn != _warningShown) ShowOverVolt(warn);
  if (!warn) return;
  const float left = SecondsToExplosion();
  if (engine::Image* fuse = overVoltFuse.Get()) fuse->fillAmount = left / kFailCheckSeconds;
  // The body flashes red, faster as the check nears.
  if (engine::Renderer* body = renderer.Get()) {
    const float rate = 3.0f + 3.0f * (1.0f - left / kFailCheckSeconds);  // flashes per second
    const float phase = static_cast<float>(engine::Time::Seconds()) * rate * 2.0f * engine::Math::Pi;
    const float pulse = 0.5f + 0.5f * std::sin(phase);
    engine::Material* flash = _material ? _material.get() : _flashMaterial.get();
    if (flash && body->sharedMaterial().get() == flash)
      flash->SetColor(EmissionId(), engine::Rgba(0.75f * pulse, 0.04f * pulse, 0.0f, 1.0f));
  }
}

void CarController::ShowOverVolt(bool shown) {
  _warningShown = shown;
  if (engine::GameObject* warning = overVoltWarning.Get()) warning->SetActive(shown);
  engine::Renderer* body = renderer.Get();
  if (!body || _isBurned) return;
  // The flash goes on a material of this car alone: the colour-fill body's own copy, else a copy
  // of the body's material made at the first warning and swapped in while it lasts, so the
  // template's material (shared by every car) never flashes.
  if (_material) {
    if (shown)
      _bodyEmission = _material->GetColor(EmissionId());
    else
      _material->SetColor(EmissionId(), _bodyEmission);
    return;
  }
  if (shown) {
    _bodyShared = body->sharedMaterial();
    if (!_bodyShared) return;
    if (!_flashMaterial) _flashMaterial = std::make_shared<engine::Material>(*_bodyShared);
    body->SetMaterial(_flashMaterial);
  } else if (_bodyShared) {
    body->SetSharedMaterial(_bodyShared);
  }
}

void CarController::Explode() {
  _isBurned = true;
  // A burned car stays in its lot and never reports: its countdown and any charge stop here, so
  // the lots can never count a lost level as won.
  _timer.Kill();
  if (_chargeRoutine.IsRunning()) StopCoroutine(_chargeRoutine);
  ShowOverVolt(false);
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
  // Kept between calls so that cars arriving allocate nothing; enabling a collider runs no game
  // code (its contacts are reported in the next physics pass), so nothing re-enters here.
  static std::vector<engine::Collider*> volumes;
  volumes.clear();
  socket->gameObject().GetComponents<engine::Collider>(volumes);
  for (engine::Collider* volume : volumes) volume->SetEnabled(open);
  volumes.clear();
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
