#include "game/Cables/InteractionController.h"

#include <algorithm>

#include "game/Cables/InputHandler.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(InteractionController, "InteractionController");

namespace {

constexpr float kPickDistance = 100.0f;     // world units
constexpr float kGroundDistance = 1000.0f;  // world units
constexpr float kDragFullSpeed = 8.0f;      // world units per second at which the rustle is loudest
constexpr float kDragFollow = 12.0f;        // per second: how fast its volume follows the speed
}  // namespace

void InteractionController::Start() {
  _camera = engine::Camera::main();
  if (!_camera) engine::Log::Error(name() + ": InteractionController found no main camera");
}

void InteractionController::Update() {
  // While gameplay is paused the board takes no touch; a plug held when the pause came is let go
  // (it settles or flies home once game time runs again).
  if (const GameManager* manager = GameManager::Instance(); manager && manager->IsPaused()) {
    if (_hasObject) {
      if (CableEndPoint* plug = cableEndPoint.Get()) plug->ReleaseCable();
      _hasObject = false;
    }
    _dragSound.Stop();
    return;
  }
  if (InputHandler::GetMouseButtonDown()) {
    CheckHit();
    _lastPosition = GetGroundPoint();
  }
  if (_hasObject) MoveObject();
  if (InputHandler::GetMouseButtonUp()) {
    if (_hasObject) {
      if (CableEndPoint* plug = cableEndPoint.Get()) plug->ReleaseCable();
    }
    _hasObject = false;
  }
  if (!_hasObject) _dragSound.Stop();
}

void InteractionController::OnDestroy() {
  _dragSound.Stop();
}

void InteractionController::CheckHit() {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(ray.origin, ray.direction, kPickDistance, interactLayer);
  if (!hit) return;
  engine::Collider* collider = hit->collider.Get();
  if (!collider) return;
  CableEndPoint* plug = collider->GetComponentInParent<CableEndPoint>();
  cableEndPoint = plug;
  if (!plug) return;
  if (!plug->canMove) return;  // locked while it settles into a socket
  // Claimed but not yet settled: its socket is not recorded, so it could not be taken out
  // cleanly, and in a moment it settles and locks anyway.
  if (plug->IsSettling()) return;
  if (plug->isAttached) plug->RemoveAttachment();  // the socket's listeners hear it now
  _hitObject = hit->transform();
  // A plug on its way home would otherwise be pulled back under the finger by that move.
  engine::Tween::KillTweensOf(plug->transform());
  // Unsubscribing first keeps one subscription per plug however often it is picked up; the
  // handler is idempotent, so this changes nothing but the list's growth.
  plug->onMoveStateChanged.Unsubscribe(this, &InteractionController::CheckState);
  plug->onMoveStateChanged.Subscribe(this, &InteractionController::CheckState);
  plug->HoldCable();
  _hasObject = true;
  GameSounds::Play(GameSounds::Cue::PlugPickUp);
  _dragSound.Stop();
  _dragVolume = 0.0f;
  _dragSound = GameSounds::PlayLoop(GameSounds::Cue::PlugDrag, 1.0f, 0.0f);  // silent until it moves
}

engine::Vec3 InteractionController::GetGroundPoint() const {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return engine::Vec3(0.0f);
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  // Socket volumes are triggers; the plug slides over solid ground, never over their tops.
  const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(
      ray.origin, ray.direction, kGroundDistance, groundLayer, engine::QueryTriggerInteraction::Ignore);
  return hit ? hit->point : engine::Vec3(0.0f);
}

void InteractionController::MoveObject() {
  const engine::Vec3 g = GetGroundPoint();
  if (engine::Transform* moved = _hitObject.Get())
    moved->SetPosition(moved->position() + (g - _lastPosition));
  const float dt = engine::Time::UnscaledDeltaTime();
  if (dt > 0.0f) {
    const float target = std::min(glm::length(g - _lastPosition) / dt / kDragFullSpeed, 1.0f);
    _dragVolume += (target - _dragVolume) * std::min(dt * kDragFollow, 1.0f);
    _dragSound.SetVolume(_dragVolume);
  }
  _lastPosition = g;
}

void InteractionController::CheckState(bool obj) {
  if (obj) return;
  // Every plug this controller ever held still reports here. Only the held plug's own settling
  // ends the hold: another plug that a socket catches on its way home must not drop this one.
  const CableEndPoint* held = cableEndPoint.Get();
  if (held && (!held->isAttached || held->IsSettling())) return;
  _hasObject = false;
  cableEndPoint.Reset();
}
