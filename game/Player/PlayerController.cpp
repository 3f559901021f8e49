#include "game/Player/PlayerController.h"

#include <cmath>

#include "game/Cables/InputHandler.h"
#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentFormats.h"
#include "engine/physics/Physics.h"

CHARGELOT_COMPONENT(PlayerController, "PlayerController");

namespace {
// Below this deflection the runner keeps its heading (the stick is at rest or barely touched).
constexpr float kTurnThreshold = 0.01f;
}  // namespace

void PlayerController::SetSplineList(const std::vector<engine::Ref<engine::Spline>>& activeLevelSplineList) {
  (void)activeLevelSplineList;
}

void PlayerController::UpdateMoveSpeed(int moveSpeedLevel) {
  _moveSpeedMultiplier = static_cast<float>(moveSpeedLevel) * 0.075f + 1.0f;
}

void PlayerController::Start() {
  if (InputHandler* input = InputHandler::Instance()) {
    _joystick = input->joystick;
  } else {
    engine::Log::Error(name() + ": PlayerController found no InputHandler; the runner stands still");
    _warnedNoInput = true;
  }
  // The runner scene may run without the game shell; the cameras then stay where they are.
  GameManager* manager = GameManager::Instance();
  GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
  if (CameraController* cameras = gameplay ? gameplay->cameraController.Get() : nullptr)
    cameras->SetCameraTargets(&transform());
}

void PlayerController::Update() {
  ApplyTransform();
}

void PlayerController::ApplyTransform() {
  const InputHandler* input = InputHandler::Instance();
  if (!input || !input->isActive) {
    if (!input && !_warnedNoInput) {
      engine::Log::Error(name() + ": PlayerController found no InputHandler; the runner stands still");
      _warnedNoInput = true;
    }
    OnMoveSpeedChanged.Invoke(0.0f);
    return;
  }
  const engine::Joystick* joystick = _joystick.Get();
  const engine::Vec2 direction =
      joystick ? engine::Vec2(joystick->Horizontal(), joystick->Vertical()) : engine::Vec2(0.0f);
  const float length = glm::length(direction);
  OnMoveSpeedChanged.Invoke(length);
  ApplyRotation(direction, length);
  ApplyMove(length);
}

void PlayerController::ApplyRotation(const engine::Vec2& direction, float length) {
  if (length < kTurnThreshold) return;
  // Counter-clockwise angle from the stick's up to its direction, turned into a clockwise heading
  // in [0, 360): up is 0, right 90, down 180, left 270.
  const float a = std::atan2(-direction.x, direction.y) * engine::Math::Rad2Deg;
  _targetAngle = a > 0.0f ? 360.0f - a : -a;
  const engine::Quat from = transform().rotation();
  engine::Quat to = engine::Math::AngleAxis(_targetAngle, engine::Math::Up);
  // A linear blend the short way round, normalised: quicker than a spherical one and just as
  // smooth for the small steps of one frame.
  if (glm::dot(from, to) < 0.0f) to = -to;
  const float t = engine::Math::Clamp01(engine::Time::DeltaTime() * angleLerpSpeed);
  transform().SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}

void PlayerController::ApplyMove(float length) {
  engine::CharacterController* body = characterController.Get();
  if (!body) return;
  const float dt = engine::Time::DeltaTime();
  engine::Vec3 step = transform().forward() * length;
  if (body->isGrounded()) {
    _gravityMove = engine::Vec3(0.0f);
  } else {
    _gravityMove += dt * engine::Physics::gravity();
    step += _gravityMove;
  }
  body->Move(step * moveSpeed * _moveSpeedMultiplier * dt);
}
