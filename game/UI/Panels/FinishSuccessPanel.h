#pragma once
// The screen of the FinishSuccess state: confetti and the "Emoji" animation on every showing,
// what the level earned (cars charged out of the level's cars, and 1 to 3 stars lighting up one
// after another), and a button back to the menu, which builds the next level.

#include <vector>

#include "game/UI/Panels/UIPanel.h"
#include "game/UI/StarIcon.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI::Panels {

class FinishSuccessPanel : public UIPanel {
 public:
  engine::Ref<engine::ParticleSystem> confettiLeft;
  engine::Ref<engine::ParticleSystem> confettiRight;
  /// Plays its "Emoji" state on layer 0 from the start whenever the screen is shown.
  engine::Ref<engine::Animator> emoji;
  /// Returns to the menu.
  engine::Ref<engine::Button> passButton;
  /// The three star slots, left to right; the earned ones light up in turn.
  std::vector<engine::Ref<UI::StarIcon>> stars;
  /// Shows "charged / total CARS CHARGED".
  engine::Ref<engine::Text> carsText;
  /// Game seconds after the show before the first star lights, and between two stars.
  float firstStarDelay = 0.35f;
  float starInterval = 0.35f;

  template <class V>
  void Reflect(V& v) {
    v("confettiLeft", confettiLeft);
    v("confettiRight", confettiRight);
    v("emoji", emoji);
    v("passButton", passButton);
    v("stars", stars);
    v("carsText", carsText);
    v("firstStarDelay", firstStarDelay);
    v("starInterval", starInterval);
  }

 protected:
  void Awake() override;
  /// Starts the celebration in the same call as the fade-in, so it plays while the screen fades.
  void OnShowPanel() override;
  /// Clears the stars once the screen has faded out.
  void Update() override;

 private:
  void Pass();
  /// Fills in the last win's cars and stars.
  void ShowResult();

  bool _starsCleared = false;
};

}  // namespace UI::Panels
