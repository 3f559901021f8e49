/*
 * Carries coins earned in play to the coin counter: Start subscribes to the gameplay controller's
 * OnCoinsEarned, each event goes through AddMoney to the CurrencyController, and OnDestroy ends
 * the subscription.
 */
#include "game/UI/CurrencyPanel.h"

#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/UI/CurrencyController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::CurrencyPanel, "CurrencyPanel");

namespace UI {

void CurrencyPanel::Start() {
  GameManager* manager = GameManager::Instance();
  // A missing manager gives an empty reference, so it ends in the same error as a manager without
  // a controller. The reference is kept so that OnDestroy unsubscribes from the controller used
  // here.
  _gameplay = manager ? manager->gameplayController : engine::Ref<GameplayController>();
  if (GameplayController* gameplay = _gameplay.Get()) {
    gameplay->OnCoinsEarned.Subscribe(this, &CurrencyPanel::OnCoinsEarned);
  } else {
    engine::Log::Error(name() +
                       ": CurrencyPanel found no gameplay controller; coins earned in play will not arrive");
  }
}

void CurrencyPanel::OnDestroy() {
  // Empty when Start found no controller; nothing was subscribed then.
  if (GameplayController* gameplay = _gameplay.Get())
    gameplay->OnCoinsEarned.Unsubscribe(this, &CurrencyPanel::OnCoinsEarned);
}

void CurrencyPanel::OnCoinsEarned(engine::Vec3 worldPosition, int count) {
  AddMoney(worldPosition, count);
}

void CurrencyPanel::AddMoney(const engine::Vec3& worldPosition, int count) {
  if (CurrencyController* controller = currencyController.Get()) {
    controller->AddMoney3D(worldPosition, count);
  } else {
    engine::Log::Error(name() + ": CurrencyPanel.currencyController is not set");
  }
}

}  // namespace UI
