#pragma once
// Where Audio's sounds are played: OpenAL on the desktop and in the browser, or the null device
// that only records. Audio decides what plays on which voice; a device only does as it is told.
// Every call comes from the main thread, except Open, which may run on a worker thread while
// nothing else is called.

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

  virtual ~AudioDevice() = default;

  /// Opens the device. False with `error` a sentence naming what failed; the device is then
  /// left unused and destroyed.
  virtual bool Open(std::string& error) = 0;
  /// For logs ("OpenAL Soft", "null").
  virtual std::string Name() const = 0;
  /// Effect voices the device has after Open (at most Audio::maxVoices are used).
  virtual int VoiceCount() const = 0;

  /// Starts `clip` on `voice`, replacing whatever it played, at `gain` (0..1) and `pitch`
  /// (playback rate); `loop` repeats it until stopped.
  virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                    bool loop) = 0;
  virtual void Stop(int voice) = 0;
  /// True while `voice` plays (paused counts as playing).
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;

  /// Makes the stream ready for `clip`'s format with every buffer free; nothing sounds until
  /// StreamQueue gives it samples.
  virtual void StreamStart(const std::shared_ptr<const AudioClip>& clip, float gain) = 0;
  /// Buffers free for StreamQueue now (played ones are reclaimed here).
  virtual int StreamFreeBuffers() = 0;
  /// Queues `frames` frames (interleaved as the clip) behind what is queued and keeps the stream
  /// playing. The samples are copied before it returns.
  virtual void StreamQueue(const int16_t* samples, int frames) = 0;
  virtual void StreamSetGain(float gain) = 0;
  /// Stops the stream and drops what is queued.
  virtual void StreamStop() = 0;

  /// Holds every voice and the stream where they are (the window is hidden), or lets them go on.
  virtual void SetPaused(bool paused) = 0;
  /// Called from the first touch or click (browsers start audio only after a user gesture).
  virtual void Unlock() {}
  /// Once a frame with the frame's real seconds, after the stream has been fed.
  virtual void Update(float seconds) { (void)seconds; }
};

}  // namespace engine
