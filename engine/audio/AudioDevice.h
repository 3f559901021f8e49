#pragma once
// Where Audio's sounds are played: OpenAL on the desktop and in the browser, or the null device
// that only records. Audio decides what plays on which voice; a device only does as it is told.
// Every call comes from the main thread, except Open, which may run on a worker thread while
// nothing else is called.
//
// The class keeps what every device would otherwise keep again: each voice's clip, gain, pitch
// and loop, the voices and stream a pause holds, whether the stream runs and how many of its
// buffers are free, the underruns. A device implements only its backend calls (the protected
// hooks below), each called with a voice in range and the stream hooks only while it runs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
 public:
  /// Buffers of the music stream, each of streamChunkFrames frames (at 22,050 Hz, 8,192 frames
  /// are 0.37 s; four of them carry the music over a frame that takes a second and a half).
  static constexpr int streamBuffers = 4;
  static constexpr int streamChunkFrames = 8192;
  /// Voices a device has at most.
  static constexpr int maxDeviceVoices = 16;

  /// What a voice was last told to play (kept by this class for every device).
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    /// Paused by SetPaused(true); started again when it ends.
    bool held = false;
    /// Paused by PauseVoice (its bus is paused); stays held through SetPaused until PauseVoice
    /// lets it go.
    bool voicePaused = false;
  };

  virtual ~AudioDevice() = default;

  /// Opens the device. False with `error` a sentence naming what failed; the device is then
  /// left unused and destroyed.
  virtual bool Open(std::string& error) = 0;
  /// For logs ("OpenAL Soft", "null").
  virtual std::string Name() const = 0;
  /// Effect voices the device has after Open (at most maxDeviceVoices are used).
  virtual int VoiceCount() const = 0;
  /// True once the output has gone away (a headset pulled out): nothing is heard any more.
  virtual bool IsDisconnected() const { return false; }
  /// A fresh, unopened device of the same kind, for opening again after a disconnect; empty
  /// when this kind cannot be reopened.
  virtual std::unique_ptr<AudioDevice> Reopened() const { return nullptr; }

  /// Starts `clip` on `voice`, replacing whatever it played, at `gain` (0..1) and `pitch`
  /// (playback rate); `loop` repeats it until stopped. While paused it starts held.
  void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch, bool loop);
  void Stop(int voice);
  /// True while `voice` plays (paused counts as playing).
  bool IsPlaying(int voice) const;
  void SetGain(int voice, float gain);
  void SetPitch(int voice, float pitch);
  /// Holds `voice` where it is (`paused`) or lets it go on, apart from the whole device's pause:
  /// the effects of a paused game wait while its pause card's clicks play. A voice that does not
  /// play is left alone; Play and Stop end the hold.
  void PauseVoice(int voice, bool paused);
  /// What `voice` was last told (an empty clip for a voice out of range or stopped).
  const VoiceState& Voice(int voice) const;

  /// Makes the stream ready for `clip`'s format with every buffer free; nothing sounds until
  /// StreamQueue gives it samples.
  void StreamStart(const std::shared_ptr<const AudioClip>& clip, float gain);
  /// Buffers free for StreamQueue now (played ones are reclaimed here); 0 while stopped.
  int StreamFreeBuffers();
  /// Queues `frames` frames (interleaved as the clip) behind what is queued and keeps the stream
  /// playing. The samples are copied before it returns.
  void StreamQueue(const int16_t* samples, int frames);
  void StreamSetGain(float gain);
  /// Stops the stream and drops what is queued.
  void StreamStop();
  bool IsStreaming() const { return _streamRunning; }
  /// Times the music stream ran dry while it should have played: each is a gap the player hears.
  int StreamUnderruns() const { return _underruns; }

  /// Holds every voice and the stream where they are (the window is hidden), or lets them go on.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }

  /// Called from the first touch or click (browsers start audio only after a user gesture).
  virtual void Unlock() {}
  /// Once a frame with the frame's real seconds, after the stream has been fed.
  virtual void Update(float seconds) { (void)seconds; }

 protected:
  /// The backend calls. `voice` is in 0..VoiceCount()-1 and Voice(voice) already holds the new
  /// state when they run (StopVoice: still the state it stops).
  virtual void StartVoice(int voice) = 0;
  virtual void StopVoice(int voice) = 0;
  /// True while the backend still plays `voice` (paused counts as playing).
  virtual bool VoiceSounds(int voice) const = 0;
  /// The voice's gain or pitch changed.
  virtual void ApplyVoice(int voice) = 0;
  /// The stream is ready for `clip` at `gain` with every buffer free.
  virtual void StartStream(const std::shared_ptr<const AudioClip>& clip, float gain) = 0;
  /// Buffers played since the last call, now free again.
  virtual int ReclaimStreamBuffers() = 0;
  /// Queues one buffer's `frames` frames; a free buffer is there.
  virtual void QueueStream(const int16_t* samples, int frames) = 0;
  virtual void SetStreamGain(float gain) = 0;
  virtual void StopStream() = 0;
  /// Pauses (`held`) or resumes the voice, or the stream for voice -1. Holding answers whether
  /// it held anything (only what played is held, and only that is resumed).
  virtual bool Hold(int voice, bool held) = 0;
  /// Called when the whole device pauses or goes on (after every Hold).
  virtual void PausedChanged() {}
  /// Called when PauseVoice held or let go `voice` (after its Hold).
  virtual void VoicePausedChanged(int voice) { (void)voice; }

  /// The backend saw the stream run dry.
  void CountUnderrun() { ++_underruns; }
  /// Whether the stream was held by the pause.
  bool StreamHeld() const { return _streamHeld; }
  void SetStreamHeld(bool held) { _streamHeld = held; }

 private:
  bool InRange(int voice) const { return voice >= 0 && voice < VoiceCount() && voice < maxDeviceVoices; }

  std::array<VoiceState, maxDeviceVoices> _voices{};
  bool _paused = false;
  bool _streamRunning = false;
  bool _streamHeld = false;
  int _streamFree = 0;
  int _underruns = 0;
};

}  // namespace engine
