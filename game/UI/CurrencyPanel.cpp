#include "game/UI/CurrencyPanel.h"

#include "game/UI/CurrencyController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::CurrencyPanel, "CurrencyPanel");

namespace UI {

void CurrencyPanel::AddMoney(const engine::Vec3& worldPosition, int count) {
  if (CurrencyController* controller = currencyController.Get()) {
    controller->AddMoney3D(worldPosition, count);
  } else {
    engine::Log::Error(name() + ": CurrencyPanel.currencyController is not set");
  }
}

}  // namespace UI
