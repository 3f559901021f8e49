/*
 * Routes sound requests through one registered component. Awake stores this object in g_instance,
 * and the static calls read their clip and settings from it, doing nothing while it is unset.
 * Start subscribes to game-state changes and UI clicks, which then drive the music volume, the
 * result cues and the button cue. OnDestroy undoes both subscriptions.
 */
#include "game/Game/GameSounds.h"

#include <algorithm>

#include "game/Game/AudioSettings.h"
#include "game/Game/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"
#include "engine/ui/UIEventSystem.h"

CHARGELOT_COMPONENT(GameSounds, "GameSounds");

namespace {
engine::Ref<GameSounds> g_instance;
}  // namespace

GameSounds* GameSounds::Instance() {
  return g_instance.Get();
}

engine::VoiceHandle GameSounds::Play(Cue cue, float pitchScale) {
  const GameSounds* sounds = Instance();
  if (!sounds) return {};
  return engine::Audio::Play(sounds->sounds[static_cast<size_t>(cue)], pitchScale);
}

engine::VoiceHandle GameSounds::PlayLoop(Cue cue, float pitchScale, float volumeScale) {
  const GameSounds* sounds = Instance();
  if (!sounds) return {};
  return engine::Audio::Play(sounds->sounds[static_cast<size_t>(cue)], pitchScale, true, volumeScale);
}

void GameSounds::PlayCoin() {
  GameSounds* sounds = Instance();
  if (!sounds) return;
  const double now = engine::Time::UnscaledSeconds();
  // A coin within coinBurstGap of the last one raises the step; a longer gap starts again at 0.
  // With the default settings the third coin of a burst has step 2 and plays at 1.12, while step
  // 14 would give 1.84 and is held at 1.8.
  sounds->_coinStep = now - sounds->_lastCoinSeconds <= sounds->coinBurstGap ? sounds->_coinStep + 1 : 0;
  sounds->_lastCoinSeconds = now;
  const float pitch =
      std::min(1.0f + sounds->coinPitchStep * static_cast<float>(sounds->_coinStep), sounds->coinPitchMax);
  Play(Cue::Coin, pitch);
}

void GameSounds::Awake() {
  g_instance = this;
}

void GameSounds::Start() {
  AudioSettings::Apply();
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStateChanged.Subscribe(this, &GameSounds::OnGameStateChanged);
  scene().System<engine::UIEventSystem>().onAnyClick.Subscribe(this, &GameSounds::OnAnyClick);
}

void GameSounds::OnDestroy() {
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStateChanged.Unsubscribe(this, &GameSounds::OnGameStateChanged);
  if (engine::UIEventSystem* ui = scene().FindSystem<engine::UIEventSystem>())
    ui->onAnyClick.Unsubscribe(this, &GameSounds::OnAnyClick);
  // If another instance has since registered itself, its music and effects must go on playing.
  if (g_instance == this) {
    g_instance.Reset();
    engine::Audio::StopMusic();
    engine::Audio::StopAllEffects();
  }
}

void GameSounds::PlayMusicAt(float fraction) {
  // Scales a copy, so the fraction does not compound on the authored volume at each state change.
  engine::Sound loop = music;
  loop.volume *= fraction;
  engine::Audio::PlayMusic(loop);
}

void GameSounds::OnGameStateChanged(GameState, GameState newState) {
  switch (newState) {
    case GameState::Menu:
    case GameState::Gameplay:
    case GameState::NoConnection:
      PlayMusicAt(1.0f);
      break;
    case GameState::FinishSuccess:
      PlayMusicAt(resultMusicVolume);
      Play(Cue::Success);
      break;
    case GameState::FinishFail:
      PlayMusicAt(resultMusicVolume);
      Play(Cue::Failure);
      break;
    // None, Loading and Intro leave the music as it is.
    default:
      break;
  }
}

void GameSounds::OnAnyClick() {
  Play(Cue::Button);
}
