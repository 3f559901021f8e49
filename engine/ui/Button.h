#pragma once
// A pressable UI element. The UIEventSystem decides what is a click: the pointer goes down and
// comes back up on this button (the topmost raycast target under the pointer belongs to it, on
// this object or below it) while the button is interactable at both moments.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

class Button final : public Component {
 public:
  /// The button's own switch; see IsInteractable for everything else that counts.
  bool interactable = true;
  /// The graphic tinted by the state colours; empty = no tint.
  Ref<Graphic> targetGraphic;
  Rgba normalColor = Rgba::White();
  Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Invoked on a click, from inside UIEventSystem::ProcessPointer (the pointer's release).
  Event<> onClick;

  /// Own flag on, enabled on an active object, and the effective CanvasGroup interactable.
  bool IsInteractable() const;
  /// True while a pointer that went down on this button is held over it.
  bool isPressed() const { return _pressed; }

  template <class V>
  void Reflect(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

 protected:
  /// Keeps the tint in step with a change of interactability made elsewhere (a canvas group).
  void Update() override;

 private:
  friend class UIEventSystem;
  void SetPressed(bool pressed);
  void ApplyTint();

  bool _pressed = false;
};

}  // namespace engine
