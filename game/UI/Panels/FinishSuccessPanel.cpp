/*
 * Presents what a won level earned and resets the stars after the screen has gone. OnShowPanel
 * starts the effects and calls ShowResult, which reads the gameplay controller's last result, so
 * that result must be in place before the panel is shown. Update does the reset, once per showing,
 * with _starsCleared as the link between the two.
 */
#include "game/UI/Panels/FinishSuccessPanel.h"

#include <cstdio>
#include <string>

#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::FinishSuccessPanel, "FinishSuccessPanel");

namespace UI::Panels {

void FinishSuccessPanel::Awake() {
  if (engine::Button* button = passButton.Get()) {
    button->onClick.Subscribe(this, &FinishSuccessPanel::Pass);
  } else {
    engine::Log::Error(name() + ": FinishSuccessPanel.passButton is not set");
  }
}

void FinishSuccessPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  if (engine::ParticleSystem* confetti = confettiLeft.Get()) confetti->Play();
  if (engine::ParticleSystem* confetti = confettiRight.Get()) confetti->Play();
  if (engine::Animator* animator = emoji.Get()) animator->Play("Emoji", 0, 0.0f);
  ShowResult();
}

void FinishSuccessPanel::Update() {
  // The alpha test keeps the stars lit until the fade-out is over, and the flag stops them from
  // being cleared again on every hidden frame.
  if (IsShown() || canvasGroup().alpha > 0.0f || _starsCleared) return;
  for (const engine::Ref<UI::StarIcon>& star : stars)
    if (UI::StarIcon* s = star.Get()) s->Clear();
  _starsCleared = true;
}

void FinishSuccessPanel::ShowResult() {
  // Reset ahead of the early return, so the stars are cleared after this showing even when no
  // result could be read.
  _starsCleared = false;
  const GameManager* manager = GameManager::Instance();
  const GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
  if (!gameplay) return;
  const GameplayController::LevelResult& result = gameplay->lastResult();
  if (engine::Text* label = carsText.Get()) {
    // Written into the label's own string, which keeps its memory from the last result.
    char line[64];
    std::snprintf(line, sizeof(line), "%d/%d CARS CHARGED", result.carsCharged, result.carsTotal);
    label->text.assign(line);
  }
  for (size_t i = 0; i < stars.size(); ++i) {
    StarIcon* star = stars[i].Get();
    if (!star) continue;
    // With the default delays and 2 stars earned, slot 0 pops after 0.35 s, slot 1 after 0.7 s,
    // and slot 2 gets Show(false).
    if (static_cast<int>(i) < result.stars) {
      star->Pop(firstStarDelay + starInterval * static_cast<float>(i));
    } else {
      star->Show(false);
    }
  }
}

void FinishSuccessPanel::Pass() {
  if (GameManager* manager = GameManager::Instance()) manager->ReturnMenu();
}

}  // namespace UI::Panels
