#include "game/Game/GameManager.h"

#include <memory>
#include <string>

#include "game/Game/GameplayController.h"
#include "game/Game/PlayerPrefKeys.h"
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
  g_instance = this;
  engine::Time::SetTargetFrameRate(60);
  _currentGameState = GameState::None;
}

void GameManager::Start() {
  if (GameplayController* gc = gameplayController.Get()) {
    gc->OnGameplayFinished.Subscribe(this, &GameManager::GameplayController_OnGameplayFinished);
  } else {
    engine::Log::Error(name() + ": GameManager.gameplayController is not set");
  }
  VibrationSettingChanged(IsVibrationEnabled());
  ChangeCurrentGameState(GameState::Loading);
}

void GameManager::OnDestroy() {
  _connectionTween.Kill();
  if (g_instance == this) g_instance.Reset();
}

void GameManager::ChangeCurrentGameState(GameState newGameState, std::function<void()> onCompleteCallBack) {
  if (newGameState == _currentGameState) return;
  const GameState oldGameState = _currentGameState;
  _currentGameState = newGameState;
  if (CheckIsFade(oldGameState, newGameState)) {
    if (OnGameStateFaded.IsEmpty()) return;  // no curtain: the state changed silently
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
  ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail);
}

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
  _connectionTween.Kill();
  if (!engine::NetworkReachability::IsReachable()) {
    // Each call replaces the pending re-check; it repeats while the network stays away.
    _connectionTween = engine::Tween::DelayedCall(
                           5.0f, [this] { CheckConnectionAndStartGameplay(); }, true)
                           .SetLink(*this);
    ChangeCurrentGameState(GameState::NoConnection);
    return;
  }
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
  const engine::Ref<GameplayController> gc = gameplayController;
  ChangeCurrentGameState(GameState::Menu, [gc] {
    if (GameplayController* c = gc.Get()) c->NextLevel();
  });
}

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
  return engine::KeyValueStore::Default().GetInt(std::string(PlayerPrefKeys::IsVibrationEnabled), 1) == 1;
}

void GameManager::SetIsVibrationEnabled(bool enabled) {
  if (enabled == IsVibrationEnabled()) return;
  engine::KeyValueStore::Default().SetInt(std::string(PlayerPrefKeys::IsVibrationEnabled), enabled ? 1 : 0);
  VibrationSettingChanged(enabled);
}

void GameManager::VibrationSettingChanged(bool enabled) {
  engine::Haptics::SetEnabled(enabled);
}

engine::Routine GameManager::CheckInternetConnection(std::function<void(bool)> action) {
  const auto request = engine::HttpClient::Default().Get(engine::Config::Current().probeUrl);
  co_await engine::WaitUntil{[request] { return request->IsDone(); }};
  if (action) action(!request->HasError());
}
