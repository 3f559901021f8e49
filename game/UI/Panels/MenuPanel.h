#pragma once
// The screen of the Menu state: the tap-to-start button, the settings button, which opens and
// closes the settings panel, the levels button, which opens the level map, and the player's
// totals: stars earned over every level and coins.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI {
class CurrencyController;
}

namespace UI::Panels {

class MenuPanel : public UIPanel {
 public:
  /// Starts gameplay through the connectivity gate.
  engine::Ref<engine::Button> tapToStartButton;
  /// Toggles settingsPanel.
  engine::Ref<engine::Button> settingsButton;
  /// The settings screen; authored active and hidden, shown and hidden only through its canvas
  /// group.
  engine::Ref<UIPanel> settingsPanel;
  /// Opens levelMapPanel.
  engine::Ref<engine::Button> levelMapButton;
  /// The level map; authored active and hidden like the settings panel.
  engine::Ref<UIPanel> levelMapPanel;
  /// The sum of the best stars of every level reached.
  engine::Ref<engine::Text> starsText;
  /// The coin counter's amount.
  engine::Ref<engine::Text> coinsText;
  /// The coin counter whose amount coinsText repeats.
  engine::Ref<UI::CurrencyController> currency;

  template <class V>
  void Reflect(V& v) {
    v("tapToStartButton", tapToStartButton);
    v("settingsButton", settingsButton);
    v("settingsPanel", settingsPanel);
    v("levelMapButton", levelMapButton);
    v("levelMapPanel", levelMapPanel);
    v("starsText", starsText);
    v("coinsText", coinsText);
    v("currency", currency);
  }

 protected:
  void Awake() override;
  /// Shows the totals as they stand.
  void OnShowPanel() override;
  /// Follows the coins that land while the menu shows.
  void Update() override;

 private:
  void TapToStart();
  /// Hides the settings panel when it is shown (IsShown turns true at the press, before its
  /// fade-in ends), shows it otherwise.
  void ShowSettingsPanel();
  void ShowLevelMap();
  void RefreshTotals();
  void RefreshCoins();

  int _coinsShown = -1;
};

}  // namespace UI::Panels
