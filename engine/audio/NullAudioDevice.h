#pragma once
// The device of headless runs and tests: plays nothing, but keeps time as a real device would
// (a voice is busy for its clip's length over its pitch; the stream consumes its buffers at the
// clip's rate) and records every request, so a test reads what the player would have heard.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// One request that reached the device.
struct AudioEvent {
  enum class Kind {
    Play,        ///< a clip started on a voice
    Stop,        ///< a voice stopped before its clip ended
    MusicStart,  ///< the stream was made ready for a music clip
    MusicStop,   ///< the stream stopped
    Pause,       ///< everything held (the window was hidden)
    Resume,      ///< everything going on again
  };
  Kind kind = Kind::Play;
  /// The clip of Play and MusicStart; empty otherwise.
  std::shared_ptr<const AudioClip> clip;
  /// Gain and pitch a Play started with (the music's gain for MusicStart).
  float gain = 0.0f;
  float pitch = 1.0f;
  bool loop = false;
  /// The voice of Play and Stop; -1 otherwise.
  int voice = -1;
  /// The device's clock when it happened: seconds of Update so far.
  double seconds = 0.0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  static constexpr int voices = 16;
  /// Events kept; the oldest is dropped beyond this.
  static constexpr size_t maxRecorded = 1024;

  NullAudioDevice();

  bool Open(std::string& error) override;
  std::string Name() const override { return "null"; }
  int VoiceCount() const override { return voices; }
  void Play(int voice, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
            bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetGain(int voice, float gain) override;
  void SetPitch(int voice, float pitch) override;
  void StreamStart(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  int StreamFreeBuffers() override;
  void StreamQueue(const int16_t* samples, int frames) override;
  void StreamSetGain(float gain) override;
  void StreamStop() override;
  void SetPaused(bool paused) override;
  void Update(float seconds) override;

  /// Requests so far, oldest first.
  const std::vector<AudioEvent>& Recorded() const { return _recorded; }
  void ClearRecorded() { _recorded.clear(); }
  /// Times the stream ran dry while it should have played: each is a gap the player would hear.
  int StreamUnderruns() const { return _underruns; }
  /// Frames of music played so far.
  int64_t StreamFramesPlayed() const { return _streamPlayed; }
  /// The gain the voice plays at now (0 when silent).
  float Gain(int voice) const;
  bool paused() const { return _paused; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double remaining = 0.0;  // seconds of the clip left at pitch 1
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
  };
  void Record(AudioEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
              bool loop, int voice);

  std::array<Voice, voices> _voices{};
  std::vector<AudioEvent> _recorded;
  double _clock = 0.0;
  bool _paused = false;
  // The stream: queued buffers, oldest first, as frames left to play in each.
  std::array<int, streamBuffers> _queued{};
  int _queuedCount = 0;
  int _streamRate = 0;
  bool _streamRunning = false;
  double _streamCarry = 0.0;  // a fraction of a frame owed from the last update
  int64_t _streamPlayed = 0;
  int _underruns = 0;
};

}  // namespace engine
