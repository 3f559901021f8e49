#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice() {
  _recorded.reserve(maxRecorded);
}

bool NullAudioDevice::Open(std::string&) {
  return true;
}

void NullAudioDevice::Record(AudioEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip, float gain,
                             float pitch, bool loop, int voice) {
  // Dropping the oldest moves the rest down inside the reserved capacity: no allocation.
  if (_recorded.size() >= maxRecorded) _recorded.erase(_recorded.begin());
  AudioEvent& e = _recorded.emplace_back();
  e.kind = kind;
  e.clip = clip;
  e.gain = gain;
  e.pitch = pitch;
  e.loop = loop;
  e.voice = voice;
  e.seconds = _clock;
}

void NullAudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                           bool loop) {
  if (voice < 0 || voice >= voices) return;
  Voice& v = _voices[static_cast<size_t>(voice)];
  v.clip = clip;
  v.remaining = clip ? static_cast<double>(clip->Duration()) : 0.0;
  v.gain = gain;
  v.pitch = pitch;
  v.loop = loop;
  Record(AudioEvent::Kind::Play, clip, gain, pitch, loop, voice);
}

void NullAudioDevice::Stop(int voice) {
  if (voice < 0 || voice >= voices) return;
  Voice& v = _voices[static_cast<size_t>(voice)];
  const bool wasPlaying = IsPlaying(voice);
  v.clip.reset();
  v.remaining = 0.0;
  v.loop = false;
  if (wasPlaying) Record(AudioEvent::Kind::Stop, nullptr, 0.0f, 1.0f, false, voice);
}

bool NullAudioDevice::IsPlaying(int voice) const {
  if (voice < 0 || voice >= voices) return false;
  const Voice& v = _voices[static_cast<size_t>(voice)];
  return v.clip && (v.loop || v.remaining > 0.0);
}

float NullAudioDevice::Gain(int voice) const {
  return IsPlaying(voice) ? _voices[static_cast<size_t>(voice)].gain : 0.0f;
}

void NullAudioDevice::SetGain(int voice, float gain) {
  if (voice >= 0 && voice < voices) _voices[static_cast<size_t>(voice)].gain = gain;
}

void NullAudioDevice::SetPitch(int voice, float pitch) {
  if (voice >= 0 && voice < voices) _voices[static_cast<size_t>(voice)].pitch = pitch;
}

void NullAudioDevice::StreamStart(const std::shared_ptr<const AudioClip>& clip, float gain) {
  _queuedCount = 0;
  _streamRate = clip ? clip->sampleRate : 0;
  _streamRunning = true;
  _streamCarry = 0.0;
  Record(AudioEvent::Kind::MusicStart, clip, gain, 1.0f, true, -1);
}

int NullAudioDevice::StreamFreeBuffers() {
  return _streamRunning ? streamBuffers - _queuedCount : 0;
}

void NullAudioDevice::StreamQueue(const int16_t*, int frames) {
  if (!_streamRunning || _queuedCount >= streamBuffers || frames <= 0) return;
  _queued[static_cast<size_t>(_queuedCount++)] = frames;
}

void NullAudioDevice::StreamSetGain(float) {}

void NullAudioDevice::StreamStop() {
  if (!_streamRunning) return;
  _streamRunning = false;
  _queuedCount = 0;
  Record(AudioEvent::Kind::MusicStop, nullptr, 0.0f, 1.0f, false, -1);
}

void NullAudioDevice::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, nullptr, 0.0f, 1.0f, false, -1);
}

void NullAudioDevice::Update(float seconds) {
  if (_paused || seconds <= 0.0f) return;
  _clock += seconds;
  for (Voice& v : _voices) {
    if (!v.clip || v.loop) continue;
    v.remaining -= static_cast<double>(seconds) * static_cast<double>(v.pitch);
    if (v.remaining <= 0.0) v.clip.reset();
  }
  if (!_streamRunning || _streamRate <= 0) return;
  double owed = static_cast<double>(seconds) * _streamRate + _streamCarry;
  int frames = static_cast<int>(std::floor(owed));
  _streamCarry = owed - frames;
  while (frames > 0) {
    if (_queuedCount == 0) {
      ++_underruns;  // the player hears silence until more is queued
      _streamCarry = 0.0;
      return;
    }
    const int take = std::min(frames, _queued[0]);
    _queued[0] -= take;
    frames -= take;
    _streamPlayed += take;
    if (_queued[0] == 0) {
      std::rotate(_queued.begin(), _queued.begin() + 1, _queued.begin() + _queuedCount);
      --_queuedCount;
    }
  }
}

}  // namespace engine
