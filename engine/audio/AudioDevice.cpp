/*
 * Guards and books every request before it reaches a backend. A voice call checks its range,
 * updates the VoiceState and then runs a hook, which reads the new values back through Voice;
 * stream calls do the same with _streamRunning and _streamFree. Two flags tell the pauses apart:
 * held belongs to SetPaused, voicePaused to PauseVoice, and a voice moves between them when both
 * pauses overlap.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

namespace engine {

// [SECTION] voices

void AudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                       bool loop) {
  if (!InRange(voice)) return;
  VoiceState& v = _voices[static_cast<size_t>(voice)];
  v.clip = clip;
  v.gain = gain;
  v.pitch = pitch;
  v.loop = loop;
  v.held = false;
  v.voicePaused = false;
  StartVoice(voice);
  // A voice started during the device's pause is held at once, and held is set just when the
  // backend confirms it, so SetPaused(false) resumes it.
  if (_paused && VoiceSounds(voice)) v.held = Hold(voice, true);
}

void AudioDevice::Stop(int voice) {
  if (!InRange(voice)) return;
  // Runs before the clip is dropped: a backend may need the clip to tell whether the voice was
  // still playing.
  StopVoice(voice);
  VoiceState& v = _voices[static_cast<size_t>(voice)];
  v.clip.reset();
  v.loop = false;
  v.held = false;
  v.voicePaused = false;
}

void AudioDevice::PauseVoice(int voice, bool paused) {
  if (!InRange(voice)) return;
  VoiceState& v = _voices[static_cast<size_t>(voice)];
  if (v.voicePaused == paused) return;
  if (paused) {
    if (!VoiceSounds(voice)) return;
    if (v.held) {
      v.held = false;  // the device's pause holds it already: it now waits for PauseVoice instead
    } else if (!Hold(voice, true)) {
      return;
    }
    v.voicePaused = true;
  } else {
    v.voicePaused = false;
    if (_paused) {
      v.held = true;  // goes on when the device does
    } else {
      Hold(voice, false);
    }
  }
  VoicePausedChanged(voice);
}

bool AudioDevice::IsPlaying(int voice) const {
  return InRange(voice) && VoiceSounds(voice);
}

void AudioDevice::SetGain(int voice, float gain) {
  if (!InRange(voice)) return;
  _voices[static_cast<size_t>(voice)].gain = gain;
  ApplyVoice(voice);
}

void AudioDevice::SetPitch(int voice, float pitch) {
  if (!InRange(voice)) return;
  _voices[static_cast<size_t>(voice)].pitch = pitch;
  ApplyVoice(voice);
}

const AudioDevice::VoiceState& AudioDevice::Voice(int voice) const {
  static const VoiceState none;
  return InRange(voice) ? _voices[static_cast<size_t>(voice)] : none;
}

// [SECTION] the music stream

void AudioDevice::StreamStart(const std::shared_ptr<const AudioClip>& clip, float gain) {
  // Ends a running stream first, so a null clip leaves the device without one.
  StreamStop();
  if (!clip) return;
  _streamRunning = true;
  _streamFree = streamBuffers;
  _streamHeld = false;
  StartStream(clip, gain);
}

int AudioDevice::StreamFreeBuffers() {
  if (!_streamRunning) return 0;
  // Capped at streamBuffers, so the count cannot exceed the buffers that exist.
  _streamFree = std::min(streamBuffers, _streamFree + ReclaimStreamBuffers());
  return _streamFree;
}

void AudioDevice::StreamQueue(const int16_t* samples, int frames) {
  if (!_streamRunning || _streamFree <= 0 || frames <= 0) return;
  --_streamFree;
  QueueStream(samples, frames);
}

void AudioDevice::StreamSetGain(float gain) {
  if (_streamRunning) SetStreamGain(gain);
}

void AudioDevice::StreamStop() {
  if (!_streamRunning) return;
  StopStream();
  _streamRunning = false;
  _streamFree = 0;
  _streamHeld = false;
}

// [SECTION] the whole device

void AudioDevice::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  const int count = std::min(VoiceCount(), maxDeviceVoices);
  for (int i = 0; i < count; ++i) {
    VoiceState& v = _voices[static_cast<size_t>(i)];
    // A voice paused by PauseVoice is skipped; otherwise held would be set and lifting the
    // device's pause would start it too early.
    if (paused && !v.voicePaused && VoiceSounds(i)) v.held = Hold(i, true);
    if (!paused && v.held) {
      Hold(i, false);
      v.held = false;
    }
  }
  if (paused && _streamRunning) _streamHeld = Hold(-1, true);
  if (!paused && _streamHeld) {
    Hold(-1, false);
    _streamHeld = false;
  }
  PausedChanged();
}

}  // namespace engine
