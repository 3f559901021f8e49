/*
 * Simulates playback with counters instead of sound. The hooks set the seconds left on a voice or
 * the frames left in a stream buffer, and log most requests as events. Update then moves the
 * clock, runs voices down at their pitch and consumes stream frames at the clip's rate; buffers it
 * empties wait in _played until ReclaimStreamBuffers reports them to the base class.
 */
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

void NullAudioDevice::StartVoice(int voice) {
  const VoiceState& v = Voice(voice);
  _remaining[static_cast<size_t>(voice)] = v.clip ? static_cast<double>(v.clip->Duration()) : 0.0;
  Record(AudioEvent::Kind::Play, v.clip, v.gain, v.pitch, v.loop, voice);
}

void NullAudioDevice::StopVoice(int voice) {
  // Asked before the time left is zeroed, since VoiceSounds reads it. A voice that already ran out
  // logs no Stop.
  const bool wasPlaying = VoiceSounds(voice);
  _remaining[static_cast<size_t>(voice)] = 0.0;
  if (wasPlaying) Record(AudioEvent::Kind::Stop, nullptr, 0.0f, 1.0f, false, voice);
}

bool NullAudioDevice::VoiceSounds(int voice) const {
  const VoiceState& v = Voice(voice);
  // A loop sounds until its clip is dropped, as Update does not run it down.
  return v.clip && (v.loop || _remaining[static_cast<size_t>(voice)] > 0.0);
}

float NullAudioDevice::Gain(int voice) const {
  return IsPlaying(voice) ? Voice(voice).gain : 0.0f;
}

void NullAudioDevice::StartStream(const std::shared_ptr<const AudioClip>& clip, float gain) {
  _queuedCount = 0;
  _played = 0;
  _streamRate = clip->sampleRate;
  _streamCarry = 0.0;
  Record(AudioEvent::Kind::MusicStart, clip, gain, 1.0f, true, -1);
}

int NullAudioDevice::ReclaimStreamBuffers() {
  const int played = _played;
  _played = 0;
  return played;
}

void NullAudioDevice::QueueStream(const int16_t*, int frames) {
  if (_queuedCount < streamBuffers) _queued[static_cast<size_t>(_queuedCount++)] = frames;
}

void NullAudioDevice::StopStream() {
  _queuedCount = 0;
  _played = 0;
  Record(AudioEvent::Kind::MusicStop, nullptr, 0.0f, 1.0f, false, -1);
}

void NullAudioDevice::PausedChanged() {
  Record(IsPaused() ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, nullptr, 0.0f, 1.0f, false, -1);
}

void NullAudioDevice::VoicePausedChanged(int voice) {
  const VoiceState& v = Voice(voice);
  Record(v.voicePaused ? AudioEvent::Kind::VoicePause : AudioEvent::Kind::VoiceResume, v.clip, v.gain,
         v.pitch, v.loop, voice);
}

void NullAudioDevice::Update(float seconds) {
  if (IsPaused() || seconds <= 0.0f) return;
  _clock += seconds;
  for (int i = 0; i < voices; ++i) {
    const VoiceState& v = Voice(i);
    double& remaining = _remaining[static_cast<size_t>(i)];
    if (!v.clip || v.loop || v.voicePaused || remaining <= 0.0) continue;
    // At pitch 2, half a second of Update takes a full second off the clip. The result may fall
    // below zero, which reads as ended.
    remaining -= static_cast<double>(seconds) * static_cast<double>(v.pitch);
  }
  if (!IsStreaming() || _streamRate <= 0) return;
  // At 22,050 Hz, 0.25 s owes 5512.5 frames: 5512 play now, the half is carried, and the next
  // equal update plays 5513.
  double owed = static_cast<double>(seconds) * _streamRate + _streamCarry;
  int frames = static_cast<int>(std::floor(owed));
  _streamCarry = owed - frames;
  while (frames > 0) {
    if (_queuedCount == 0) {
      CountUnderrun();  // the player hears silence until more is queued
      // Frames missed in a gap are dropped, not caught up later.
      _streamCarry = 0.0;
      return;
    }
    const int take = std::min(frames, _queued[0]);
    _queued[0] -= take;
    frames -= take;
    _streamPlayed += take;
    if (_queued[0] == 0) {
      // Moves the emptied slot behind the others so that _queued[0] is again the oldest: {0, 8192,
      // 8192} becomes {8192, 8192, 0}, with two still queued.
      std::rotate(_queued.begin(), _queued.begin() + 1, _queued.begin() + _queuedCount);
      --_queuedCount;
      ++_played;
    }
  }
}

}  // namespace engine
