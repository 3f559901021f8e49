#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "engine/audio/MusicStream.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t kPitchSeed = 0x9E3779B9u;
// How often a lost output is tried again while no device opens (the headset may come back).
constexpr float kRetrySeconds = 5.0f;

struct Voice {
  /// Which sound the voice plays: handed out in increasing order, so the smallest is the oldest.
  /// 0 means no handle answers for the voice.
  uint32_t generation = 0;
  /// The sound's own volume, before the bus volume.
  float volume = 1.0f;
  /// The share of it the sound plays at now (VoiceHandle::SetVolume).
  float fraction = 1.0f;
};

struct Bus {
  float volume = 1.0f;
  bool muted = false;
};

struct AudioState {
  std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  NullAudioDevice* null = static_cast<NullAudioDevice*>(device.get());
  int voiceCount = NullAudioDevice::voices;

  // A device being opened on the worker thread. The worker writes openError, then openState
  // (release); the main thread reads openState (acquire), then openError.
  std::unique_ptr<AudioDevice> opening;
  std::thread worker;
  std::atomic<int> openState{0};  // 0 opening, 1 open, 2 failed
  std::string openError;
  // A device that went away is opened again: `reopening` while that runs (a failure then is
  // logged once and tried again every kRetrySeconds with `retry`, a fresh device of its kind).
  bool reopening = false;
  bool reopenFailureLogged = false;
  std::unique_ptr<AudioDevice> retry;
  float retryIn = 0.0f;

  std::array<Voice, Audio::maxVoices> voices{};
  uint32_t nextGeneration = 1;
  std::array<Bus, 2> buses{};
  MusicStream music;
  float musicVolume = 1.0f;
  bool streamOn = false;  // the device's stream runs the music
  bool paused = false;
  bool effectsPaused = false;
  // The first generation handed out in this frame: the click that pauses the game is not held.
  uint32_t frameGeneration = 1;
  uint32_t random = kPitchSeed;
  std::array<int16_t, AudioDevice::streamChunkFrames * 2> chunk{};

  ~AudioState() {
    if (worker.joinable()) worker.join();
  }
};

AudioState& State() {
  static AudioState state;
  return state;
}

Bus& BusOf(AudioBus bus) {
  return State().buses[bus == AudioBus::Effects ? 0 : 1];
}

// Pitch variation draws from its own source: the game's random sequence (countdowns, coins)
// stays the same whether sounds play or not.
float NextSigned() {
  uint32_t& x = State().random;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

float MusicGain() {
  AudioState& s = State();
  return s.musicVolume * BusOf(AudioBus::Music).volume;
}

void FeedStream() {
  AudioState& s = State();
  if (!s.streamOn) return;
  while (s.device->StreamFreeBuffers() > 0) {
    const int frames = s.music.Read(s.chunk.data(), AudioDevice::streamChunkFrames);
    if (frames <= 0) return;
    s.device->StreamQueue(s.chunk.data(), frames);
  }
}

void StartStream() {
  AudioState& s = State();
  if (!s.music.IsRunning() || BusOf(AudioBus::Music).muted) return;
  s.device->StreamStart(s.music.clip(), MusicGain());
  s.streamOn = true;
  FeedStream();
}

void StopStream() {
  AudioState& s = State();
  if (s.streamOn) s.device->StreamStop();
  s.streamOn = false;
}

// Takes an open device into use: the music moves over, and so do looped effects (a charge's
// hum), on the same voices with the same handles, held if they were; other handles go quiet.
void Adopt(std::unique_ptr<AudioDevice> device) {
  AudioState& s = State();
  StopStream();
  std::unique_ptr<AudioDevice> old = std::move(s.device);
  s.device = std::move(device);
  s.null = dynamic_cast<NullAudioDevice*>(s.device.get());
  s.voiceCount = std::clamp(s.device->VoiceCount(), 0, Audio::maxVoices);
  if (s.paused) s.device->SetPaused(true);
  for (int i = 0; i < Audio::maxVoices; ++i) {
    Voice& v = s.voices[static_cast<size_t>(i)];
    const AudioDevice::VoiceState& was = old->Voice(i);
    if (v.generation == 0 || i >= s.voiceCount || !was.loop || !was.clip) {
      v.generation = 0;
      continue;
    }
    s.device->Play(i, was.clip, was.gain, was.pitch, true);
    if (was.voicePaused) s.device->PauseVoice(i, true);
  }
  old.reset();
  StartStream();
}

void JoinWorker() {
  AudioState& s = State();
  if (s.worker.joinable()) s.worker.join();
  s.opening.reset();
}

void ReportFailure(const std::string& name, const std::string& error) {
  Log::Warning("audio: no sound from " + name + " (" + error + "); the game plays on silently");
}

void Opened(std::unique_ptr<AudioDevice> device) {
  AudioState& s = State();
  Log::Info("audio: " + device->Name());
  s.reopening = false;
  s.reopenFailureLogged = false;
  Adopt(std::move(device));
}

// A first open that fails is said once and the game plays silently; a reopen that fails is said
// once and tried again every kRetrySeconds.
void OpenFailed(const AudioDevice& device, const std::string& error) {
  AudioState& s = State();
  if (!s.reopening) {
    ReportFailure(device.Name(), error);
    return;
  }
  if (!s.reopenFailureLogged) ReportFailure(device.Name(), error + "; trying again every 5 s");
  s.reopenFailureLogged = true;
  s.retry = device.Reopened();
  s.retryIn = kRetrySeconds;
}

void PollOpening() {
  AudioState& s = State();
  if (!s.opening) return;
  const int state = s.openState.load(std::memory_order_acquire);
  if (state == 0) return;
  s.worker.join();
  std::unique_ptr<AudioDevice> device = std::move(s.opening);
  if (state == 1) {
    Opened(std::move(device));
  } else {
    OpenFailed(*device, s.openError);
  }
}

// Opens `device` (on a worker thread with `onWorker`, where there are threads); `reopening` says
// it replaces one that went away.
void Begin(std::unique_ptr<AudioDevice> device, bool onWorker, bool reopening) {
  AudioState& s = State();
  JoinWorker();
  s.reopening = reopening;
  s.retry.reset();
  if (!device) return;
#ifdef __EMSCRIPTEN__
  onWorker = false;  // no threads in the browser build; opening there only makes an AudioContext
#endif
  if (!onWorker) {
    std::string error;
    if (device->Open(error)) {
      Opened(std::move(device));
    } else {
      OpenFailed(*device, error);
    }
    return;
  }
  s.opening = std::move(device);
  s.openState.store(0, std::memory_order_relaxed);
  s.openError.clear();
  AudioDevice* opening = s.opening.get();
  s.worker = std::thread([opening, &s] {
    std::string error;
    const bool ok = opening->Open(error);
    s.openError = error;
    s.openState.store(ok ? 1 : 2, std::memory_order_release);
  });
}

// A device whose output went away (a headset pulled out) hands its sounds to a null device at
// once, so nothing more is sent to it, and the same kind is opened again off the main thread.
void CheckConnection(float seconds) {
  AudioState& s = State();
  if (s.retry) {
    s.retryIn -= seconds;
    if (s.retryIn > 0.0f) return;
    std::unique_ptr<AudioDevice> device = std::move(s.retry);
    Begin(std::move(device), true, true);
    return;
  }
  if (s.opening || !s.device->IsDisconnected()) return;
  std::unique_ptr<AudioDevice> fresh = s.device->Reopened();
  Log::Warning("audio: the output " + s.device->Name() + " went away; " +
               (fresh ? "opening the default output again" : "the game plays on silently"));
  Adopt(std::make_unique<NullAudioDevice>());
  if (!fresh) return;
  Begin(std::move(fresh), true, true);
}

bool Owns(int voice, uint32_t generation) {
  const AudioState& s = State();
  return voice >= 0 && voice < s.voiceCount && generation != 0 &&
         s.voices[static_cast<size_t>(voice)].generation == generation;
}

}  // namespace

// [SECTION] devices

void Audio::Start(std::unique_ptr<AudioDevice> device, bool onWorker) {
  Begin(std::move(device), onWorker, false);
}

void Audio::StartDefault() {
  const char* choice = std::getenv("CHARGELOT_AUDIO");
  const std::string_view mode = choice ? choice : "";
  if (mode == "null") return;
  if (mode.substr(0, 8) == "capture:") {
    Start(OpenAlDevice::Capture(std::string(mode.substr(8))), false);
    return;
  }
  if (!mode.empty() && mode != "openal")
    Log::Warning("audio: CHARGELOT_AUDIO=" + std::string(mode) +
                 " is not one of openal, null, capture:FILE; using openal");
  Start(std::make_unique<OpenAlDevice>(), true);
}

void Audio::Shutdown() {
  AudioState& s = State();
  JoinWorker();
  s.reopening = false;
  s.reopenFailureLogged = false;
  s.retry.reset();
  StopStream();
  s.music.Stop();
  for (Voice& v : s.voices) v.generation = 0;
  s.device = std::make_unique<NullAudioDevice>();
  s.null = static_cast<NullAudioDevice*>(s.device.get());
  s.voiceCount = NullAudioDevice::voices;
  if (s.paused) s.device->SetPaused(true);
}

void Audio::Reset() {
  AudioState& s = State();
  s.paused = false;
  s.effectsPaused = false;
  Shutdown();
  s.buses = {};
  s.musicVolume = 1.0f;
  s.nextGeneration = 1;
  s.frameGeneration = 1;
  s.random = kPitchSeed;
}

bool Audio::HasDevice() {
  return State().null == nullptr;
}

std::string Audio::DeviceName() {
  return State().device->Name();
}

void Audio::Update(float unscaledSeconds) {
  AudioState& s = State();
  PollOpening();
  CheckConnection(unscaledSeconds);
  FeedStream();
  s.device->Update(unscaledSeconds);
  s.frameGeneration = s.nextGeneration;
}

// [SECTION] effects

VoiceHandle Audio::Play(const Sound& sound, float pitchScale, bool loop, float volumeScale) {
  AudioState& s = State();
  if (!sound.IsAudible() || s.voiceCount <= 0) return {};
  const Bus& bus = BusOf(AudioBus::Effects);
  const float volume = std::clamp(sound.volume, 0.0f, 1.0f);
  const float fraction = std::clamp(volumeScale, 0.0f, 1.0f);
  const float gain = volume * fraction * bus.volume;
  if (bus.muted || (gain <= 0.0f && !loop)) return {};
  const float variation = std::clamp(sound.pitchVariation, 0.0f, 0.9f);
  const float pitch = std::clamp(pitchScale * (1.0f + variation * NextSigned()), 0.25f, 4.0f);

  // A free voice, else the one whose sound started longest ago.
  int voice = -1;
  for (int i = 0; i < s.voiceCount; ++i) {
    if (!s.device->IsPlaying(i)) {
      voice = i;
      break;
    }
    if (voice < 0 ||
        s.voices[static_cast<size_t>(i)].generation < s.voices[static_cast<size_t>(voice)].generation)
      voice = i;
  }
  Voice& v = s.voices[static_cast<size_t>(voice)];
  v.generation = s.nextGeneration++;
  v.volume = volume;
  v.fraction = fraction;
  s.device->Play(voice, sound.clip, gain, pitch, loop);
  return VoiceHandle(voice, v.generation);
}

void Audio::StopAllEffects() {
  AudioState& s = State();
  for (int i = 0; i < s.voiceCount; ++i) {
    if (s.device->IsPlaying(i)) s.device->Stop(i);
    s.voices[static_cast<size_t>(i)].generation = 0;
  }
}

bool VoiceHandle::IsPlaying() const {
  return Owns(_voice, _generation) && State().device->IsPlaying(_voice);
}

void VoiceHandle::Stop() const {
  if (!IsPlaying()) return;
  State().device->Stop(_voice);
  State().voices[static_cast<size_t>(_voice)].generation = 0;
}

void VoiceHandle::SetPitch(float pitch) const {
  if (IsPlaying()) State().device->SetPitch(_voice, std::clamp(pitch, 0.25f, 4.0f));
}

void VoiceHandle::SetVolume(float fraction) const {
  if (!IsPlaying()) return;
  Voice& v = State().voices[static_cast<size_t>(_voice)];
  v.fraction = std::clamp(fraction, 0.0f, 1.0f);
  State().device->SetGain(_voice, v.volume * v.fraction * BusOf(AudioBus::Effects).volume);
}

// [SECTION] music

void Audio::PlayMusic(const Sound& music) {
  AudioState& s = State();
  if (!music.IsAudible()) {
    StopMusic();
    return;
  }
  s.musicVolume = std::clamp(music.volume, 0.0f, 1.0f);
  if (s.music.clip() == music.clip) {
    if (s.streamOn) s.device->StreamSetGain(MusicGain());
    return;
  }
  StopStream();
  s.music.Start(music.clip);
  StartStream();
}

void Audio::StopMusic() {
  StopStream();
  State().music.Stop();
}

std::shared_ptr<const AudioClip> Audio::CurrentMusic() {
  return State().music.clip();
}

// [SECTION] buses

void Audio::SetBusVolume(AudioBus bus, float volume) {
  AudioState& s = State();
  BusOf(bus).volume = std::clamp(volume, 0.0f, 1.0f);
  if (bus == AudioBus::Music) {
    if (s.streamOn) s.device->StreamSetGain(MusicGain());
    return;
  }
  for (int i = 0; i < s.voiceCount; ++i)
    if (s.voices[static_cast<size_t>(i)].generation != 0 && s.device->IsPlaying(i))
      s.device->SetGain(i, s.voices[static_cast<size_t>(i)].volume *
                               s.voices[static_cast<size_t>(i)].fraction * BusOf(bus).volume);
}

float Audio::BusVolume(AudioBus bus) {
  return BusOf(bus).volume;
}

void Audio::SetBusMuted(AudioBus bus, bool muted) {
  Bus& b = BusOf(bus);
  if (b.muted == muted) return;
  b.muted = muted;
  if (bus == AudioBus::Effects) {
    if (muted) StopAllEffects();
    return;
  }
  if (muted) {
    StopStream();  // the stream keeps its place
  } else {
    StartStream();
  }
}

bool Audio::IsBusMuted(AudioBus bus) {
  return BusOf(bus).muted;
}

// [SECTION] pausing and unlocking

void Audio::SetPaused(bool paused) {
  AudioState& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  s.device->SetPaused(paused);
}

void Audio::PauseEffects(bool paused) {
  AudioState& s = State();
  if (s.effectsPaused == paused) return;
  s.effectsPaused = paused;
  for (int i = 0; i < s.voiceCount; ++i) {
    const uint32_t generation = s.voices[static_cast<size_t>(i)].generation;
    if (generation != 0 && (!paused || generation < s.frameGeneration)) s.device->PauseVoice(i, paused);
  }
}

bool Audio::AreEffectsPaused() {
  return State().effectsPaused;
}

bool Audio::IsPaused() {
  return State().paused;
}

void Audio::Unlock() {
  State().device->Unlock();
}

// [SECTION] the record

const std::vector<AudioEvent>& Audio::Recorded() {
  static const std::vector<AudioEvent> none;
  const AudioState& s = State();
  return s.null ? s.null->Recorded() : none;
}

void Audio::ClearRecorded() {
  if (NullAudioDevice* null = State().null) null->ClearRecorded();
}

NullAudioDevice* Audio::NullDevice() {
  return State().null;
}

}  // namespace engine
