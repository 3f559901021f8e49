#pragma once
// The spine of the game shell: the current game state, how each change is announced (at once, or
// behind the transition curtain), the connectivity gate in front of gameplay, and the authored
// values other parts of the game read (fading pairs, tutorial hand switch, colour tables).

#include <functional>
#include <vector>

#include "game/Cables/ColorType.h"
#include "game/Game/GameState.h"
#include "game/UI/PanelTransition.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

class GameplayController;
namespace engine {
class Routine;
}

class GameManager : public engine::Component {
 public:
  /// A change (old, new), announced for every change; for a fading change once the curtain has
  /// closed, with the state current at that moment as the new one.
  engine::Event<GameState, GameState> OnGameStateChanged;
  /// Announced instead of OnGameStateChanged for a fading change: (new state, continuation). The
  /// subscriber runs the continuation when the screen is covered.
  engine::Event<GameState, std::function<void()>> OnGameStateFaded;

  engine::Ref<GameplayController> gameplayController;
  /// The state pairs whose change runs behind the curtain; the panel router reads this list.
  std::vector<UI::PanelTransition> fadeTransitionList;
  /// When false the tutorial hand is hidden for the whole game.
  bool handActive = false;
  ColorMixTable colorMix;
  VoltColorTable voltColor;

  /// The single manager of the scene, or nullptr.
  static GameManager* Instance();
  GameState CurrentGameState() const { return _currentGameState; }

  /// The stored vibration switch ("IsVibrationEnabled" == 1; on when absent, not written back).
  bool IsVibrationEnabled() const;
  /// Stores the switch and applies it to the haptics, only when it changes.
  void SetIsVibrationEnabled(bool enabled);

  /// The start button: gameplay when the network is reachable, else the no-connection screen with
  /// a re-check every 5 s of real time.
  void CheckConnectionAndStartGameplay();
  /// Starts gameplay whatever the state and the network.
  void StartGameplay();
  void OpenMenu();
  void ReturnMenu();
  void FullyFinishGameplay();
  void RetryGameplay();
  void ShowLoading();

  template <class V>
  void Reflect(V& v) {
    v("gameplayController", gameplayController);
    v("fadeTransitionList", fadeTransitionList);
    v("handActive", handActive);
    v("colorMix", colorMix);
    v("voltColor", voltColor);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// The only way the state changes.
  void ChangeCurrentGameState(GameState newGameState, std::function<void()> onCompleteCallBack = {});
  bool CheckIsFade(GameState oldGameState, GameState newGameState) const;
  void VibrationSettingChanged(bool enabled);
  void GameplayController_OnGameplayFinished(bool success);
  void BeginGameplay();

 public:
  /// Probes the configured address with an HTTP GET; `action(true)` when it finished without an
  /// error. Nothing in the live flow uses it: the gate reads network reachability.
  engine::Routine CheckInternetConnection(std::function<void(bool)> action);

 private:
  GameState _currentGameState = GameState::None;
  engine::TweenHandle _connectionTween;
};
