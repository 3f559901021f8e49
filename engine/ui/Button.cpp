/*
 * Chooses the target graphic's tint from the pressed flag and the current interactability, both
 * when the flag is set and on every update.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveState(transform()).interactable;
}

void Button::Update() {
  ApplyTint();
}

void Button::SetPressed(bool pressed) {
  _pressed = pressed;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* target = targetGraphic.Get();
  if (!target) return;
  // Tested before the pressed flag, so a held button that stops being interactable shows
  // disabledColor.
  if (!IsInteractable()) {
    target->SetTint(disabledColor);
  } else {
    target->SetTint(_pressed ? pressedColor : normalColor);
  }
}

}  // namespace engine
