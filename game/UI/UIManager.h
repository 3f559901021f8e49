#pragma once
// Turns game-state changes into screen changes: one state panel shown at a time, the coin
// counter's panel following the loading state, and the changes listed as fading swapped behind
// the transition curtain. Everything it does answers an announcement of the game manager.

#include <functional>
#include <vector>

#include "game/Game/GameState.h"
#include "game/UI/PanelTransition.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameManager;
class UIPanel;
namespace UI {
class CurrencyPanel;
}
namespace UI::Panels {
class IntroPanel;
class LoadingPanel;
class MenuPanel;
class GameplayPanel;
class FinishSuccessPanel;
class FinishFailPanel;
class NoConnectionPanel;
class FadePanel;
class PausePanel;
}  // namespace UI::Panels

class UIManager : public engine::Component {
 public:
  /// A state change that runs behind the curtain.
  using PanelTransition = UI::PanelTransition;

  /// The manager whose announcements drive the screens (the same object as GameManager::Instance).
  engine::Ref<GameManager> gameManager;
  engine::Ref<UI::Panels::IntroPanel> introPanel;
  engine::Ref<UI::Panels::LoadingPanel> loadingPanel;
  engine::Ref<UI::Panels::MenuPanel> menuPanel;
  engine::Ref<UI::Panels::GameplayPanel> gameplayPanel;
  engine::Ref<UI::Panels::FinishSuccessPanel> finishSuccessPanel;
  engine::Ref<UI::Panels::FinishFailPanel> finishFailPanel;
  /// The transition curtain.
  engine::Ref<UI::Panels::FadePanel> fadePanel;
  /// The fading pairs used only while no game manager can be reached; otherwise the manager's own
  /// list decides, so a pair fades for both or for neither.
  std::vector<PanelTransition> fadeTransitionList;
  /// The coin counter's panel: hidden until the game first leaves Loading.
  engine::Ref<UI::CurrencyPanel> currencyPanel;
  engine::Ref<UI::Panels::NoConnectionPanel> noConnectionPanel;
  /// The pause card, over the gameplay screen while gameplay is paused. Not a state panel: a
  /// resume hides it at once; when the pause ends by leaving gameplay it stays until the next
  /// state's panel opens (behind the curtain for a fading change).
  engine::Ref<UI::Panels::PausePanel> pausePanel;

  template <class V>
  void Reflect(V& v) {
    v("gameManager", gameManager);
    v("introPanel", introPanel);
    v("loadingPanel", loadingPanel);
    v("menuPanel", menuPanel);
    v("gameplayPanel", gameplayPanel);
    v("finishSuccessPanel", finishSuccessPanel);
    v("finishFailPanel", finishFailPanel);
    v("fadePanel", fadePanel);
    v("fadeTransitionList", fadeTransitionList);
    v("currencyPanel", currencyPanel);
    v("noConnectionPanel", noConnectionPanel);
    v("pausePanel", pausePanel);
  }

 protected:
  /// Collects and hides the seven state panels, hides the currency panel, subscribes.
  void Awake() override;
  /// Takes GameManager::Instance when no manager was authored.
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStateChanged(GameState oldGameState, GameState newGameState);
  void OnGameStateFade(GameState gameState, std::function<void()> onComplete);
  void OnPauseChanged(bool paused);
  void HidePauseCard();
  void CheckStateForCurrencyPanel(GameState oldGameState, GameState newGameState);
  bool CheckIsFade(GameState oldGameState, GameState newGameState) const;
  void OpenNewPanel(GameState newGameState);
  /// Hides, at once, each state panel that is shown (every one when `forceHide`).
  void HideAllPanels(bool forceHide);
  /// Hides the others, activates `panel`'s object and shows it.
  void ShowPanel(UIPanel* panel);
  void Subscribe(GameManager& manager);

  /// The seven state panels, in the order intro, loading, menu, gameplay, success, failure,
  /// no connection.
  std::vector<engine::Ref<UIPanel>> allPanels;
  /// The manager subscribed to (and whose fading pairs decide).
  engine::Ref<GameManager> _subscribed;
};
