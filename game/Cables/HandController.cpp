/*
 * Draws a hand over the pointer on a canvas and, when set up, a ghost hand that loops between two
 * world points. Start applies the game-wide switch, and after that Update does nothing if the hand
 * is off. Otherwise Update runs the ghost first, then hides the hand outside gameplay or places it
 * and picks its picture. Both hands go through PlaceAt, which turns a screen point into a position
 * on the canvas.
 */
#include "game/Cables/HandController.h"

#include <algorithm>
#include <cmath>

#include "game/Cables/InputHandler.h"
#include "game/Cables/InteractionController.h"
#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(HandController, "HandController");

namespace {

// The ghost is a hint, not a cursor: see-through over the board.
constexpr float kGhostAlpha = 0.75f;

void Show(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->SetEnabled(shown);
}
}  // namespace

void HandController::ShowPressed(bool pressed) {
  Show(normalHand, !pressed);
  Show(handDown, pressed);
}

void HandController::Start() {
  ShowPressed(false);
  // Hidden before the switch is read: with the hand off, Update returns before UpdateGhost, so
  // nothing later would hide the ghost.
  Show(ghostHand, false);
  const GameManager* manager = GameManager::Instance();
  // Without a manager there is no switch that could turn the hand on.
  if (!manager || !manager->handActive) {
    _isActive = false;
    Show(normalHand, false);
    Show(handDown, false);
  }
  if (_isActive && !parentCanvas) engine::Log::Error(name() + ": HandController.parentCanvas is not set");
  if (ghostHand && (!ghostFrom || !ghostTo))
    engine::Log::Error(name() + ": HandController.ghostHand needs ghostFrom and ghostTo");
}

bool HandController::PlaceAt(engine::Transform& target, const engine::Vec2& screen) const {
  engine::Canvas* canvas = parentCanvas.Get();
  if (!canvas) return false;
  const engine::CanvasCamera* camera = _camera.IsValid() ? &_camera : nullptr;
  engine::Vec2 local{0.0f};
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), screen,
                                                                        camera, local))
    return false;
  // The local point lies in the canvas plane (z = 0). Setting the world position makes the result
  // independent of the target's parent.
  target.SetPosition(canvas->transform().TransformPoint(engine::Vec3(local, 0.0f)));
  return true;
}

void HandController::Update() {
  if (!_isActive) return;
  const GameManager* manager = GameManager::Instance();
  const bool inGameplay = manager && manager->CurrentGameState() == GameState::Gameplay;
  // Runs before the gameplay check so that the ghost is also hidden when gameplay stops.
  UpdateGhost(inGameplay);
  if (!inGameplay) {
    Show(normalHand, false);
    Show(handDown, false);
    return;
  }
  // If the point cannot be mapped, the hand keeps its last position.
  PlaceAt(transform(), engine::Input::mousePosition());
  ShowPressed(InputHandler::GetMouseButton());
}

bool HandController::IsGhostShown() const {
  const engine::Image* ghost = ghostHand.Get();
  return ghost && ghost->enabled();
}

void HandController::UpdateGhost(bool inGameplay) {
  engine::Image* ghost = ghostHand.Get();
  const engine::Transform* from = ghostFrom.Get();
  const engine::Transform* to = ghostTo.Get();
  if (!ghost || !from || !to || _ghostDone) return;
  const InteractionController* interaction = scene().FindObjectOfType<InteractionController>();
  if (interaction && interaction->HasObject()) {
    _ghostDone = true;  // the player has found the move: the ghost is not needed any more
    ghost->SetEnabled(false);
    return;
  }
  const engine::Camera* camera = engine::Camera::main();
  // The clock below does not advance here, so the ghost resumes its loop where it stopped.
  if (!inGameplay || !camera) {
    ghost->SetEnabled(false);
    return;
  }
  _ghostTime += engine::Time::DeltaTime();
  // One loop: appear on the plug and press (0.5 s), drag (ghostDuration), hold on the socket
  // (0.5 s), fade out (0.4 s), rest (0.6 s).
  constexpr float kPress = 0.5f, kHold = 0.5f, kFade = 0.4f, kRest = 0.6f;
  // The floor keeps the division by drag below valid when ghostDuration is zero or negative.
  const float drag = std::max(ghostDuration, 0.1f);
  const float loop = kPress + drag + kHold + kFade + kRest;
  if (_ghostTime < ghostDelay) {
    ghost->SetEnabled(false);
    return;
  }
  // With the default delay 2.5 and duration 1.6 the loop lasts 3.6 s. At _ghostTime 7.0, t is 0.9,
  // so u is 0.25 and along about 0.16.
  const float t = std::fmod(_ghostTime - ghostDelay, loop);
  // Projected anew each frame, so the path follows the plug, the socket and the camera as they
  // move.
  const engine::Vec3 a = camera->WorldToScreenPoint(from->position());
  const engine::Vec3 b = camera->WorldToScreenPoint(to->position());
  float along = 0.0f;  // 0 at the plug, 1 at the socket
  float alpha = 1.0f;
  float scale = 1.0f;  // the hand dips a little while it presses
  if (t < kPress) {
    alpha = t / kPress;
    // Ends at 0.88, the scale held through drag and hold, so the size does not jump between
    // phases.
    scale = 1.0f - 0.12f * (t / kPress);
  } else if (t < kPress + drag) {
    const float u = (t - kPress) / drag;
    along = u * u * (3.0f - 2.0f * u);  // eased in and out, like a finger
    scale = 0.88f;
  } else if (t < kPress + drag + kHold) {
    along = 1.0f;
    scale = 0.88f;
  } else if (t < kPress + drag + kHold + kFade) {
    along = 1.0f;
    alpha = 1.0f - (t - kPress - drag - kHold) / kFade;
  } else {
    ghost->SetEnabled(false);
    return;
  }
  const engine::Vec2 screen =
      engine::Vec2(a.x, a.y) + (engine::Vec2(b.x, b.y) - engine::Vec2(a.x, a.y)) * along;
  // A point at or behind the camera plane has no usable projection. PlaceAt comes last, so the
  // ghost moves only when both ends are in front.
  if (a.z <= 0.0f || b.z <= 0.0f || !PlaceAt(ghost->transform(), screen)) {
    ghost->SetEnabled(false);
    return;
  }
  ghost->transform().SetLocalScale(engine::Vec3(scale));
  ghost->color.a = alpha * kGhostAlpha;
  // Enabled only after position, scale and alpha are set, so it does not appear with stale values.
  ghost->SetEnabled(true);
}
