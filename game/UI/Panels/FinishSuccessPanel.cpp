#include "game/UI/Panels/FinishSuccessPanel.h"

#include "game/Game/GameManager.h"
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
}

void FinishSuccessPanel::Pass() {
  if (GameManager* manager = GameManager::Instance()) manager->ReturnMenu();
}

}  // namespace UI::Panels
