#include "game/UI/Panels/LoadingPanel.h"

#include "game/Game/GameManager.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::LoadingPanel, "LoadingPanel");

namespace UI::Panels {

void LoadingPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  // Not cancelled by an early hide: the manager ignores a change to the state already current.
  engine::Tween::DelayedCall(handOverDelay, [] {
    if (GameManager* manager = GameManager::Instance()) manager->OpenMenu();
  }).SetLink(*this);
}

}  // namespace UI::Panels
