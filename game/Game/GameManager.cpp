/*
 * Holds the game state and moves it through one method, which either announces a change at once or
 * hands a continuation to the curtain. Gameplay is entered through the network check or directly,
 * and each way activates the gameplay controller and announces the start before the state changes.
 * Going back to the menu has the next level built only after the change has been announced. A
 * pause freezes the global time scale and effects, so whatever ends it, be it a resume, a change
 * of state or the manager's destruction, must give both back.
 */
#include "game/Game/GameManager.h"

#include <memory>
#include <string>

#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/PlayerPrefKeys.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"
#include "engine/routine/Routine.h"
#include "engine/services/Config.h"
#include "engine/services/Haptics.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"

CHARGELOT_COMPONENT(GameManager, "GameManager");

namespace {
engine::Ref<GameManager> g_instance;
}  // namespace

GameManager* GameManager::Instance() {
  return g_instance.Get();
}

void GameManager::Awake() {
  // Instance() answers from here on; other components, such as DailyPuzzleController, look the
  // manager up in their Start.
  g_instance = this;
  engine::Time::SetTargetFrameRate(60);
  _currentGameState = GameState::None;
  engine::Application::OnApplicationPause().Subscribe(this, &GameManager::OnApplicationPause);
}

void GameManager::Start() {
  if (GameplayController* gc = gameplayController.Get()) {
    gc->OnGameplayFinished.Subscribe(this, &GameManager::GameplayController_OnGameplayFinished);
  } else {
    engine::Log::Error(name() + ": GameManager.gameplayController is not set");
  }
  // Applies the stored switch to the haptics without writing it back.
  VibrationSettingChanged(IsVibrationEnabled());
  ChangeCurrentGameState(GameState::Loading);
}

void GameManager::OnDestroy() {
  // The pending re-check calls back through a bare this, so it must not outlive the manager.
  _connectionTween.Kill();
  engine::Application::OnApplicationPause().Unsubscribe(this, &GameManager::OnApplicationPause);
  // Game time and the effects are global: a manager that goes while paused gives them back.
  if (_isPaused) {
    engine::Time::SetTimeScale(_timeScaleBeforePause);
    engine::Audio::PauseEffects(false);
  }
  // If another manager has taken the slot in its own Awake, it keeps it.
  if (g_instance == this) g_instance.Reset();
}

// The new state is stored first, so subscribers and callbacks that ask CurrentGameState() get it.
// The callback runs after the announcement, which lets it build on screens that have already
// switched. A request for the state already held does nothing at all, and its callback is not run
// either.
void GameManager::ChangeCurrentGameState(GameState newGameState, std::function<void()> onCompleteCallBack) {
  if (newGameState == _currentGameState) return;
  const GameState oldGameState = _currentGameState;
  _currentGameState = newGameState;
  // Leaving gameplay ends a pause, before a curtain starts (it runs on game time); a held finish
  // belonged to the attempt left behind. Subscribers already see the new state.
  if (_isPaused && oldGameState == GameState::Gameplay) EndPause();
  if (CheckIsFade(oldGameState, newGameState)) {
    if (OnGameStateFaded.IsEmpty()) return;  // no curtain: the state changed silently
    // The curtain runs the continuation later, when the manager may be gone, so it holds a
    // reference that is checked again and not this.
    const engine::Ref<GameManager> self(this);
    OnGameStateFaded.Invoke(newGameState, [self, oldGameState, onCompleteCallBack]() {
      GameManager* manager = self.Get();
      if (!manager) return;
      if (!manager->OnGameStateChanged.IsEmpty())
        manager->OnGameStateChanged.Invoke(oldGameState, manager->_currentGameState);
      if (onCompleteCallBack) onCompleteCallBack();
    });
    return;
  }
  if (!OnGameStateChanged.IsEmpty()) OnGameStateChanged.Invoke(oldGameState, newGameState);
  if (onCompleteCallBack) onCompleteCallBack();
}

bool GameManager::CheckIsFade(GameState oldGameState, GameState newGameState) const {
  for (const UI::PanelTransition& t : fadeTransitionList)
    if (t.oldState == oldGameState && t.newState == newGameState) return true;
  return false;
}

void GameManager::GameplayController_OnGameplayFinished(bool success) {
  if (_isPaused) {
    // The finish delay runs on real time; the result screen waits for the player to resume.
    _hasHeldFinish = true;
    _heldSuccess = success;
    return;
  }
  ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

void GameManager::Pause() {
  // A second pause must not get past this test: it would save the stopped scale of 0 as the one to
  // restore, and Resume would leave the game frozen.
  if (_isPaused || _currentGameState != GameState::Gameplay) return;
  _isPaused = true;
  // Kept because gameplay need not run at 1: a scale of 0.5 comes back as 0.5.
  _timeScaleBeforePause = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  // The board's sounds wait with it (a charge's hum, an alarm); the music and the card's clicks play.
  engine::Audio::PauseEffects(true);
  if (!OnPauseChanged.IsEmpty()) OnPauseChanged.Invoke(true);
}

void GameManager::Resume() {
  if (!_isPaused) return;
  // Copied first, because EndPause clears the held finish. The state changes only after the pause
  // has ended, so a curtain finds game time running.
  const bool handOver = _hasHeldFinish;
  const bool success = _heldSuccess;
  EndPause();
  if (handOver) ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

// Drops a held finish, so a caller that wants to hand it over must read it first. The flags, time
// scale and effects are all restored before the event goes out, so its subscribers find the game
// running again.
void GameManager::EndPause() {
  if (!_isPaused) return;
  _isPaused = false;
  _hasHeldFinish = false;
  engine::Time::SetTimeScale(_timeScaleBeforePause);
  engine::Audio::PauseEffects(false);
  if (!OnPauseChanged.IsEmpty()) OnPauseChanged.Invoke(false);
}

void GameManager::OnApplicationPause(bool paused) {
  // Coming back leaves the pause card up: the player resumes when ready.
  if (paused) Pause();
}

bool GameManager::CanRestart() const {
  if (_currentGameState == GameState::FinishFail) return true;
  const GameplayController* gc = gameplayController.Get();
  return _currentGameState == GameState::Gameplay && gc && gc->IsActive();
}

void GameManager::RestartGameplay() {
  GameplayController* gc = gameplayController.Get();
  if (!gc || !CanRestart()) return;
  // Still paused: this frame's game time was fixed at 0 when it began, and the old level goes at
  // the end of it, so none of it runs on. Leaving Gameplay below ends the pause.
  gc->SetIsActive(true);
  // The level is built twice: here to replace the old one at once, and again in the callback once
  // the change to Menu has been announced, perhaps behind the curtain. Only the second one is
  // played.
  gc->NextLevel();
  const engine::Ref<GameManager> self(this);
  // The start has to pass through Menu, since StartWhenLevelReady goes ahead in no other state.
  ChangeCurrentGameState(GameState::Menu, [self] {
    GameManager* manager = self.Get();
    GameplayController* c = manager ? manager->gameplayController.Get() : nullptr;
    if (!c) return;
    c->NextLevel();
    manager->StartCoroutine(manager->StartWhenLevelReady());
  });
}

void GameManager::QuitToMenu() {
  GameplayController* gc = gameplayController.Get();
  if (!gc || _currentGameState != GameState::Gameplay || !gc->IsActive()) return;
  // As RestartGameplay: the old level is replaced while game time still stands.
  gc->SetIsActive(false);
  // The replay ends before NextLevel, so the level built here is already the one the player has
  // reached. ReturnMenu builds it again after the change to Menu.
  if (LevelControllerSimple* levels = gc->levelController.Get()) levels->EndReplay();
  gc->NextLevel();
  ReturnMenu();
}

bool GameManager::PlayLevel(int level) {
  GameplayController* gc = gameplayController.Get();
  LevelControllerSimple* levels = gc ? gc->levelController.Get() : nullptr;
  if (!levels || _currentGameState != GameState::Menu) return false;
  // The level reached is played as itself and not as a replay, so a win there can count. With
  // level 5 saved, 5 ends any replay, while 3 goes through StartReplay; a refusal there returns
  // before any level is rebuilt.
  if (level == Save::LevelSaveData::GetLevel()) {
    levels->EndReplay();
  } else if (!levels->StartReplay(level)) {
    engine::Log::Error(name() + ": level " + std::to_string(level) +
                       " cannot be played: the levels reached are 1 to " +
                       std::to_string(Save::LevelSaveData::GetLevel()));
    return false;
  }
  gc->NextLevel();
  StartCoroutine(StartWhenLevelReady());
  return true;
}

engine::Routine GameManager::StartWhenLevelReady() {
  co_await engine::NextFrame{};
  if (_currentGameState == GameState::Menu) CheckConnectionAndStartGameplay();
}

// Leaves the state alone: callers change it afterwards, so subscribers of OnGameplayStarted still
// see the state before Gameplay. The controller is active by the time they are told.
void GameManager::BeginGameplay() {
  GameplayController* gc = gameplayController.Get();
  if (!gc) {
    engine::Log::Error(name() + ": GameManager.gameplayController is not set");
    return;
  }
  gc->SetIsActive(true);
  if (!gc->OnGameplayStarted.IsEmpty()) gc->OnGameplayStarted.Invoke();
}

void GameManager::CheckConnectionAndStartGameplay() {
  // Dropped on every call, so a press of the button and a waiting re-check never leave two timers
  // running.
  _connectionTween.Kill();
  if (!engine::NetworkReachability::IsReachable()) {
    // Each call replaces the pending re-check; it repeats while the network stays away.
    _connectionTween = engine::Tween::DelayedCall(
                           5.0f, [this] { CheckConnectionAndStartGameplay(); }, true)
                           .SetLink(*this);
    // On a repeated failure the state is already NoConnection, so this announces nothing and the
    // screen stays as it is.
    ChangeCurrentGameState(GameState::NoConnection);
    return;
  }
  // A returning network leads back to the menu and not straight into gameplay: start offline,
  // NoConnection, re-check after 5 s, Menu, and then the player starts again. In states other than
  // these two the call changes nothing.
  if (_currentGameState == GameState::NoConnection) {
    ChangeCurrentGameState(GameState::Menu);
  } else if (_currentGameState == GameState::Menu) {
    BeginGameplay();
    ChangeCurrentGameState(GameState::Gameplay);
  }
}

void GameManager::StartGameplay() {
  BeginGameplay();
  ChangeCurrentGameState(GameState::Gameplay);
}

void GameManager::OpenMenu() {
  FullyFinishGameplay();
}

void GameManager::ReturnMenu() {
  FullyFinishGameplay();
}

void GameManager::FullyFinishGameplay() {
  // Back at the menu the player goes on from the level reached.
  if (GameplayController* c = gameplayController.Get())
    if (LevelControllerSimple* levels = c->levelController.Get()) levels->EndReplay();
  // The callback may run behind the curtain, after this manager has gone, so it carries its own
  // reference to the controller.
  const engine::Ref<GameplayController> gc = gameplayController;
  ChangeCurrentGameState(GameState::Menu, [gc] {
    if (GameplayController* c = gc.Get()) c->NextLevel();
  });
}

// Rebuilds as RestartGameplay does but stops at the menu: nothing here starts gameplay, and the
// state is not checked first.
void GameManager::RetryGameplay() {
  GameplayController* gc = gameplayController.Get();
  if (!gc) {
    engine::Log::Error(name() + ": GameManager.gameplayController is not set");
    return;
  }
  gc->SetIsActive(true);
  gc->NextLevel();
  const engine::Ref<GameplayController> ref(gc);
  ChangeCurrentGameState(GameState::Menu, [ref] {
    if (GameplayController* c = ref.Get()) c->NextLevel();
  });
}

void GameManager::ShowLoading() {
  ChangeCurrentGameState(GameState::Loading);
}

bool GameManager::IsVibrationEnabled() const {
  // Any stored value other than 1 reads as off; only a missing key reads as on.
  return engine::KeyValueStore::Default().GetInt(std::string(PlayerPrefKeys::IsVibrationEnabled), 1) == 1;
}

void GameManager::SetIsVibrationEnabled(bool enabled) {
  // Compared with the stored value, so switching on while the key is missing writes nothing, as it
  // already reads as on.
  if (enabled == IsVibrationEnabled()) return;
  engine::KeyValueStore::Default().SetInt(std::string(PlayerPrefKeys::IsVibrationEnabled), enabled ? 1 : 0);
  VibrationSettingChanged(enabled);
}

void GameManager::VibrationSettingChanged(bool enabled) {
  engine::Haptics::SetEnabled(enabled);
}

engine::Routine GameManager::CheckInternetConnection(std::function<void(bool)> action) {
  const auto request = engine::HttpClient::Default().Get(engine::Config::Current().probeUrl);
  // The coroutine looks at the request until it is done, whether it succeeded or failed. The
  // lambda captures its own copy of the handle, and action is taken by value so it lives on in the
  // coroutine across the wait.
  co_await engine::WaitUntil{[request] { return request->IsDone(); }};
  if (action) action(!request->HasError());
}
