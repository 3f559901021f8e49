#pragma once
// The screen of the FinishSuccess state: confetti and the "Emoji" animation on every showing,
// and a button back to the menu, which builds the next level.

#include "game/UI/Panels/UIPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class FinishSuccessPanel : public UIPanel {
 public:
  engine::Ref<engine::ParticleSystem> confettiLeft;
  engine::Ref<engine::ParticleSystem> confettiRight;
  /// Plays its "Emoji" state on layer 0 from the start whenever the screen is shown.
  engine::Ref<engine::Animator> emoji;
  /// Returns to the menu.
  engine::Ref<engine::Button> passButton;

  template <class V>
  void Reflect(V& v) {
    v("confettiLeft", confettiLeft);
    v("confettiRight", confettiRight);
    v("emoji", emoji);
    v("passButton", passButton);
  }

 protected:
  void Awake() override;
  /// Starts the celebration in the same call as the fade-in, so it plays while the screen fades.
  void OnShowPanel() override;

 private:
  void Pass();
};

}  // namespace UI::Panels
