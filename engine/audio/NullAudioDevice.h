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
    Play,         ///< a clip started on a voice
    Stop,         ///< a voice stopped before its clip ended
    MusicStart,   ///< the stream was made ready for a music clip
    MusicStop,    ///< the stream stopped
    Pause,        ///< everything held (the window was hidden)
    Resume,       ///< everything going on again
    VoicePause,   ///< one voice held (its bus paused)
    VoiceResume,  ///< that voice going on again
  };
  Kind kind = Kind::Play;
  /// The clip of Play and MusicStart; empty otherwise.
  std::shared_ptr<const AudioClip> clip;
  /// Gain and pitch a Play started with (the music's gain for MusicStart).
  float gain = 0.0f;
  float pitch = 1.0f;
  bool loop = false;
  /// The voice of Play, Stop, VoicePause and VoiceResume; -1 otherwise.
  int voice = -1;
  /// The device's clock when it happened: seconds of Update so far.
  double seconds = 0.0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  static constexpr int voices = maxDeviceVoices;
  /// Events kept; the oldest is dropped beyond this.
  static constexpr size_t maxRecorded = 1024;

  NullAudioDevice();

  bool Open(std::string& error) override;
  std::string Name() const override { return "null"; }
  int VoiceCount() const override { return voices; }
  bool IsDisconnected() const override { return _disconnected; }
  std::unique_ptr<AudioDevice> Reopened() const override { return std::make_unique<NullAudioDevice>(); }
  void Update(float seconds) override;

  /// Requests so far, oldest first.
  const std::vector<AudioEvent>& Recorded() const { return _recorded; }
  void ClearRecorded() { _recorded.clear(); }
  /// Frames of music played so far.
  int64_t StreamFramesPlayed() const { return _streamPlayed; }
  /// The gain the voice plays at now (0 when silent).
  float Gain(int voice) const;
  /// Makes the device read as gone, as a real one does when its headset is pulled out (tests).
  void SimulateDisconnect() { _disconnected = true; }

 protected:
  void StartVoice(int voice) override;
  void StopVoice(int voice) override;
  bool VoiceSounds(int voice) const override;
  void ApplyVoice(int) override {}
  void StartStream(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  int ReclaimStreamBuffers() override;
  void QueueStream(const int16_t* samples, int frames) override;
  void SetStreamGain(float) override {}
  void StopStream() override;
  bool Hold(int, bool) override { return true; }  // the clock stops in Update instead
  void PausedChanged() override;
  void VoicePausedChanged(int voice) override;

 private:
  void Record(AudioEvent::Kind kind, const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
              bool loop, int voice);

  // Seconds of each voice's clip left at pitch 1.
  std::array<double, voices> _remaining{};
  std::vector<AudioEvent> _recorded;
  double _clock = 0.0;
  bool _disconnected = false;
  // The stream: queued buffers, oldest first, as frames left to play in each.
  std::array<int, streamBuffers> _queued{};
  int _queuedCount = 0;
  int _played = 0;  // buffers played since ReclaimStreamBuffers last asked
  int _streamRate = 0;
  double _streamCarry = 0.0;  // a fraction of a frame owed from the last update
  int64_t _streamPlayed = 0;
};

}  // namespace engine
