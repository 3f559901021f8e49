#include "game/Cables/HandController.h"

#include "game/Cables/InputHandler.h"
#include "game/Game/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(HandController, "HandController");

namespace {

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
  const GameManager* manager = GameManager::Instance();
  // Without a manager there is no switch that could turn the hand on.
  if (!manager || !manager->handActive) {
    _isActive = false;
    Show(normalHand, false);
    Show(handDown, false);
  }
  if (_isActive && !parentCanvas) engine::Log::Error(name() + ": HandController.parentCanvas is not set");
}

void HandController::Update() {
  if (!_isActive) return;
  if (engine::Canvas* canvas = parentCanvas.Get()) {
    const engine::CanvasCamera* camera = _camera.IsValid() ? &_camera : nullptr;
    engine::Vec2 local{0.0f};
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            canvas->rectTransform(), engine::Input::mousePosition(), camera, local)) {
      transform().SetPosition(canvas->transform().TransformPoint(engine::Vec3(local, 0.0f)));
    }
  }
  ShowPressed(InputHandler::GetMouseButton());
}
