#include "game/Cables/InteractionController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Cables/InputHandler.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(InteractionController, "InteractionController");

namespace {

constexpr float kPickDistance = 100.0f;     // world units
constexpr float kGroundDistance = 1000.0f;  // world units
// A press picks the plug whose head is nearest the finger, up to this far from it: a target of
// 64 dp round each plug, forgiving of a thumb that lands beside the plug. Levels keep plugs at
// least 48 dp apart, so the nearest plug is always the one meant.
constexpr float kPickRadiusDp = 32.0f;
// World units around the ground point under the finger searched for plugs (the search is then
// narrowed on screen): well past the pick radius at the board's depth, and past the height of a
// plug seated in a car.
constexpr float kPickSearchMargin = 1.5f;

/// Pixels per density-independent pixel. The screen's density where it is known; a desktop window
/// stands in for a phone, so its play area counts as at least 540 dp wide (the width the levels
/// are laid out for).
float PixelsPerDp(const engine::Camera& camera) {
  const float density = engine::Screen::Dpi() / 160.0f;
  return std::max(density, camera.pixelRect().width / 540.0f);
}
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
  const engine::Vec2 pointer = engine::Input::mousePosition();
  const engine::Ray ray = camera->ScreenPointToRay(pointer);
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(ray.origin, ray.direction, kPickDistance, interactLayer);
  engine::Collider* collider = hit ? hit->collider.Get() : nullptr;
  CableEndPoint* plug = collider ? collider->GetComponentInParent<CableEndPoint>() : nullptr;
  // The nearest plug head within the pick radius on screen wins, the one under the ray included:
  // a press beside a plug still takes it, and of two plugs the nearer is taken.
  float nearest = plug ? ScreenDistance(*camera, *plug, pointer) : 0.0f;
  const float radius = kPickRadiusDp * PixelsPerDp(*camera);
  const engine::Vec3 around = GetGroundPoint();
  const float depth =
      std::max(glm::dot(around - camera->transform().position(), camera->transform().forward()), 1.0f);
  const float worldPerPixel = 2.0f * depth *
                              std::tan(camera->EffectiveFieldOfView() * 0.5f * engine::Math::Deg2Rad) /
                              std::max(camera->pixelRect().height, 1.0f);
  engine::Physics::OverlapSphere(around, radius * worldPerPixel + kPickSearchMargin, _nearby, interactLayer);
  for (const engine::Ref<engine::Collider>& ref : _nearby) {
    engine::Collider* c = ref.Get();
    CableEndPoint* candidate = c ? c->GetComponentInParent<CableEndPoint>() : nullptr;
    if (!candidate || candidate == plug) continue;
    const float d = ScreenDistance(*camera, *candidate, pointer);
    if (d > radius || (plug && d >= nearest)) continue;
    plug = candidate;
    collider = c;
    nearest = d;
  }
  _nearby.clear();  // no handle kept past the frame
  cableEndPoint = plug;
  if (!plug) return;
  if (!plug->canMove) return;  // locked while it settles into a socket
  // Claimed but not yet settled: its socket is not recorded, so it could not be taken out
  // cleanly, and in a moment it settles and locks anyway.
  if (plug->IsSettling()) return;
  if (plug->isAttached) plug->RemoveAttachment();  // the socket's listeners hear it now
  // The body's object when the collider belongs to one (as a ray hit reports it), else its own.
  engine::Rigidbody* body = collider->attachedRigidbody();
  _hitObject = body ? &body->transform() : &collider->transform();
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

float InteractionController::ScreenDistance(const engine::Camera& camera, const CableEndPoint& plug,
                                            const engine::Vec2& pointer) {
  const engine::Vec3 at = camera.WorldToScreenPoint(plug.transform().position());
  if (at.z <= 0.0f) return std::numeric_limits<float>::max();  // behind the camera
  return glm::distance(engine::Vec2(at.x, at.y), pointer);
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
