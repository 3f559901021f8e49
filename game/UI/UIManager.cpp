/*
 * Routes the game manager's announcements to the panels. A plain state change opens its panel
 * directly, while a fading one arrives first as a fade request whose closed callback completes the
 * manager's change and then opens the panel. Both paths meet in OpenNewPanel, which drops the
 * pause card and hides the shown panel before showing the next. CheckIsFade keeps a fading change
 * from opening its panel twice.
 */
#include "game/UI/UIManager.h"

#include "game/Game/GameManager.h"
#include "game/UI/CurrencyPanel.h"
#include "game/UI/Panels/FadePanel.h"
#include "game/UI/Panels/FinishFailPanel.h"
#include "game/UI/Panels/FinishSuccessPanel.h"
#include "game/UI/Panels/GameplayPanel.h"
#include "game/UI/Panels/IntroPanel.h"
#include "game/UI/Panels/LoadingPanel.h"
#include "game/UI/Panels/MenuPanel.h"
#include "game/UI/Panels/NoConnectionPanel.h"
#include "game/UI/Panels/PausePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UIManager, "UIManager");

void UIManager::Awake() {
  allPanels.clear();
  allPanels.push_back(introPanel.As<UIPanel>());
  allPanels.push_back(loadingPanel.As<UIPanel>());
  allPanels.push_back(menuPanel.As<UIPanel>());
  allPanels.push_back(gameplayPanel.As<UIPanel>());
  allPanels.push_back(finishSuccessPanel.As<UIPanel>());
  allPanels.push_back(finishFailPanel.As<UIPanel>());
  allPanels.push_back(noConnectionPanel.As<UIPanel>());
  // Forced, because IsShown starts out false: an unforced pass would skip a panel whose canvas
  // group was authored visible.
  HideAllPanels(true);
  if (UI::CurrencyPanel* currency = currencyPanel.Get()) currency->HidePanel(false);
  if (UI::Panels::PausePanel* pause = pausePanel.Get()) pause->HidePanel(false);
  if (GameManager* manager = gameManager.Get()) Subscribe(*manager);
}

void UIManager::Start() {
  // Already set when Awake found an authored manager; going on would register the three handlers a
  // second time.
  if (_subscribed) return;
  if (GameManager* manager = GameManager::Instance()) {
    gameManager = manager;
    Subscribe(*manager);
  } else {
    engine::Log::Error(name() + ": UIManager found no game manager to follow");
  }
}

void UIManager::OnDestroy() {
  // Goes by the manager that was actually subscribed to, since the public gameManager field can be
  // reassigned later.
  if (GameManager* manager = _subscribed.Get()) {
    manager->OnGameStateChanged.Unsubscribe(this, &UIManager::OnGameStateChanged);
    manager->OnGameStateFaded.Unsubscribe(this, &UIManager::OnGameStateFade);
    manager->OnPauseChanged.Unsubscribe(this, &UIManager::OnPauseChanged);
  }
}

void UIManager::Subscribe(GameManager& manager) {
  _subscribed = manager;
  manager.OnGameStateChanged.Subscribe(this, &UIManager::OnGameStateChanged);
  manager.OnGameStateFaded.Subscribe(this, &UIManager::OnGameStateFade);
  manager.OnPauseChanged.Subscribe(this, &UIManager::OnPauseChanged);
}

void UIManager::OnPauseChanged(bool paused) {
  UI::Panels::PausePanel* pause = pausePanel.Get();
  if (!pause) {
    if (paused)
      engine::Log::Error(name() + ": UIManager.pausePanel is not set; the game is paused with no card");
    return;
  }
  if (paused) {
    pause->gameObject().SetActive(true);
    pause->ShowPanel();
    return;
  }
  // A pause that ends by leaving gameplay keeps its card until the next screen replaces it.
  const GameManager* manager = _subscribed.Get();
  // With no manager left the card goes too, as no state change would come to replace it.
  if (!manager || manager->CurrentGameState() == GameState::Gameplay) HidePauseCard();
}

void UIManager::HidePauseCard() {
  UI::Panels::PausePanel* pause = pausePanel.Get();
  // The IsShown test keeps OnPanelHidden from firing on every screen change when no card is up.
  if (pause && pause->IsShown()) pause->HidePanel(false);
}

void UIManager::OnGameStateChanged(GameState oldGameState, GameState newGameState) {
  // Runs before the fade test, so the coin counter follows plain and fading changes alike.
  CheckStateForCurrencyPanel(oldGameState, newGameState);
  // A fading change is announced from inside the curtain's closed callback, which opens the
  // panel itself right after.
  if (!CheckIsFade(oldGameState, newGameState)) OpenNewPanel(newGameState);
}

void UIManager::OnGameStateFade(GameState gameState, std::function<void()> onComplete) {
  const engine::Ref<UIManager> self(this);
  // The order matters: onComplete announces the change, during which OnGameStateChanged leaves the
  // panel alone, and only then is the panel opened. The curtain may finish after this component is
  // gone, so the reference is checked again, while onComplete runs either way.
  auto closed = [self, gameState, onComplete] {
    if (onComplete) onComplete();
    if (UIManager* router = self.Get()) router->OpenNewPanel(gameState);
  };
  if (UI::Panels::FadePanel* curtain = fadePanel.Get()) {
    curtain->PlayFadeAnimation(std::move(closed), {});
    return;
  }
  // Without a curtain the change would never be announced: swap at once instead.
  engine::Log::Error(name() + ": UIManager.fadePanel is not set; changing screens without a curtain");
  closed();
}

void UIManager::CheckStateForCurrencyPanel(GameState oldGameState, GameState newGameState) {
  UI::CurrencyPanel* currency = currencyPanel.Get();
  if (!currency) return;
  // Loading to Menu shows the counter, Menu to Loading hides it, and Menu to Gameplay leaves it as
  // it is.
  if (oldGameState == GameState::Loading) currency->ShowPanel();
  if (newGameState == GameState::Loading) currency->HidePanel(true);
}

bool UIManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
  // The manager decided with its own list whether to announce through the curtain; deciding
  // with any other list could leave a change with no panel opened at all.
  const GameManager* manager = _subscribed.Get();
  const std::vector<PanelTransition>& pairs = manager ? manager->fadeTransitionList : fadeTransitionList;
  for (const PanelTransition& t : pairs)
    if (t.oldState == oldGameState && t.newState == newGameState) return true;
  return false;
}

void UIManager::OpenNewPanel(GameState newGameState) {
  HidePauseCard();
  UIPanel* panel = nullptr;
  switch (newGameState) {
    case GameState::Loading:
      panel = loadingPanel.Get();
      break;
    case GameState::Menu:
      panel = menuPanel.Get();
      break;
    case GameState::Gameplay:
      panel = gameplayPanel.Get();
      break;
    case GameState::FinishSuccess:
      panel = finishSuccessPanel.Get();
      break;
    case GameState::FinishFail:
      panel = finishFailPanel.Get();
      break;
    case GameState::NoConnection:
      panel = noConnectionPanel.Get();
      break;
    case GameState::Intro:
      panel = introPanel.Get();
      break;
    case GameState::None:
    default:
      HideAllPanels(false);
      return;
  }
  if (!panel) {
    engine::Log::Error(name() + ": UIManager has no panel for state " +
                       std::string(engine::EnumToString(newGameState)));
    // The old state's screen is taken down even without a successor, so it cannot go on accepting
    // input for a state that has ended.
    HideAllPanels(false);
    return;
  }
  ShowPanel(panel);
}

void UIManager::HideAllPanels(bool forceHide) {
  for (const engine::Ref<UIPanel>& ref : allPanels) {
    UIPanel* panel = ref.Get();
    // Unforced, a hidden panel is skipped, so its OnPanelHidden event fires only when it really
    // closes.
    if (panel && (forceHide || panel->IsShown())) panel->HidePanel(false);
  }
}

void UIManager::ShowPanel(UIPanel* panel) {
  // This includes the panel about to open: if it is already shown, it is hidden first and shown
  // afresh.
  HideAllPanels(false);
  // Activation has to come first: UIPanel starts no fade routine on an inactive object and would
  // jump straight to full alpha.
  panel->gameObject().SetActive(true);
  panel->ShowPanel();
}
