#pragma once
// The spine of the game shell: the current game state, how each change is announced (at once, or
// behind the transition curtain), the connectivity gate in front of gameplay, and the authored
// values other parts of the game read (fading pairs, tutorial hand switch, colour tables).
//
// It also pauses gameplay. A pause is not a game state: the game stays in Gameplay, game time
// stops (the global time scale is 0 until the pause ends) and OnPauseChanged tells the screens.
// Timers that run on real time keep running; a finish they announce during the pause is held and
// handed over, once, when the player resumes.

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
  /// A pause began (true) or ended (false).
  engine::Event<bool> OnPauseChanged;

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

  /// True while gameplay is paused.
  bool IsPaused() const { return _isPaused; }
  /// In Gameplay: stops game time and announces the pause. Anywhere else, or paused already,
  /// nothing.
  void Pause();
  /// Ends a pause: game time runs again at the scale it had, and a finish announced during the
  /// pause changes the state now.
  void Resume();
  /// True while the level can be restarted or left: on the failure screen, or in Gameplay while
  /// the attempt is still undecided (a won or lost attempt only waits for its result screen).
  bool CanRestart() const;
  /// The pause card's and the failure screen's Restart: RetryGameplay (a fresh copy of the same
  /// level, the saved level unchanged), then the start of gameplay through the connectivity gate
  /// once the rebuilt level has had its first frame. A replay stays a replay.
  void RestartGameplay();
  /// The pause card's Menu: the attempt is dropped (its level replaced at once, so none of it
  /// runs on), any replay ends, and the game returns to the menu as the result screens do.
  void QuitToMenu();
  /// From the menu (the level map): plays `level`, a level already won (a replay) or the level
  /// reached, then starts gameplay through the connectivity gate. False for any other level.
  bool PlayLevel(int level);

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
  void OnApplicationPause(bool paused);
  /// Ends the pause without handing anything over.
  void EndPause();
  /// Waits one frame, so the level just built has started (its lots listen for the start), then
  /// starts gameplay through the connectivity gate if the game is still in the menu.
  engine::Routine StartWhenLevelReady();

 public:
  /// Probes the configured address with an HTTP GET; `action(true)` when it finished without an
  /// error. Nothing in the live flow uses it: the gate reads network reachability.
  engine::Routine CheckInternetConnection(std::function<void(bool)> action);

 private:
  GameState _currentGameState = GameState::None;
  engine::TweenHandle _connectionTween;
  bool _isPaused = false;
  float _timeScaleBeforePause = 1.0f;
  /// A finish announced during the pause, handed over on Resume.
  bool _hasHeldFinish = false;
  bool _heldSuccess = false;
};
