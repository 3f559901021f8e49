/*
 * Keeps each switch in two places, the stored value and the mute state of its bus, which is its
 * inverse. The setters write both so they agree; Apply brings the buses in line with what was
 * stored earlier.
 */
#include "game/Game/AudioSettings.h"

#include "engine/audio/Audio.h"
#include "engine/services/KeyValueStore.h"

namespace {

bool Read(std::string_view key) {
  // Any non-zero value reads as on.
  return engine::KeyValueStore::Default().GetInt(key, 1) != 0;
}

}  // namespace

bool AudioSettings::IsSoundEnabled() {
  return Read(IsSoundEnabledKey);
}

bool AudioSettings::IsMusicEnabled() {
  return Read(IsMusicEnabledKey);
}

void AudioSettings::SetSoundEnabled(bool enabled) {
  engine::KeyValueStore::Default().SetInt(IsSoundEnabledKey, enabled ? 1 : 0);
  engine::Audio::SetBusMuted(engine::AudioBus::Effects, !enabled);
}

void AudioSettings::SetMusicEnabled(bool enabled) {
  engine::KeyValueStore::Default().SetInt(IsMusicEnabledKey, enabled ? 1 : 0);
  engine::Audio::SetBusMuted(engine::AudioBus::Music, !enabled);
}

void AudioSettings::Apply() {
  engine::Audio::SetBusMuted(engine::AudioBus::Effects, !IsSoundEnabled());
  engine::Audio::SetBusMuted(engine::AudioBus::Music, !IsMusicEnabled());
}
