/*
 * Registers itself as a default scene system during static initialisation, then drives
 * Audio::Update from the EndOfFrame stage alone.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = Scene::AddDefaultSystem<AudioSystem>();
}  // namespace

void AudioSystem::RunStage(FrameStage stage) {
  if (stage == FrameStage::EndOfFrame) Audio::Update(Time::UnscaledDeltaTime());
}

}  // namespace engine
