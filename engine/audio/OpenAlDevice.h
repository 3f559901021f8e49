#pragma once
// OpenAL as the audio device: OpenAL Soft on the desktop, emscripten's Web Audio OpenAL in the
// browser. Only the core AL/ALC calls both have are used; the loopback capture (OpenAL Soft's
// ALC_SOFT_loopback) exists on the desktop only.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice final : public AudioDevice {
 public:
  /// The system's default output.
  OpenAlDevice();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  /// A device that mixes into the WAV file at `wavPath` (16-bit stereo, 44,100 Hz) instead of the
  /// speakers, each Update rendering exactly its seconds: the mix of a headless run, frame for
  /// frame, without a sound card. Desktop only; in the browser Open fails.
  static std::unique_ptr<OpenAlDevice> Capture(std::string wavPath);

  bool Open(std::string& error) override;
  std::string Name() const override;
  int VoiceCount() const override { return static_cast<int>(_voiceCount); }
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
  void Unlock() override;
  void Update(float seconds) override;

  /// Times the music stream ran dry and was started again.
  int StreamUnderruns() const { return _underruns; }

 private:
  static constexpr int kMaxSources = 16;
  /// The device's buffer holding `clip`, uploaded on first use.
  unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Close();
  void FinishCapture();

  // ALCdevice* and ALCcontext*, kept opaque so that this header needs no OpenAL header.
  void* _device = nullptr;
  void* _context = nullptr;
  std::string _name = "OpenAL";
  std::array<unsigned int, kMaxSources> _sources{};
  unsigned int _voiceCount = 0;
  unsigned int _streamSource = 0;
  std::array<unsigned int, streamBuffers> _streamBuffers{};
  std::array<unsigned int, streamBuffers> _freeBuffers{};
  int _freeCount = 0;
  int _streamFormat = 0;
  int _streamRate = 0;
  bool _streamRunning = false;
  int _underruns = 0;
  bool _paused = false;
  /// Voices (bit i) and the stream (bit kMaxSources) that SetPaused(true) held.
  unsigned int _heldMask = 0;
  /// Clips on the device, in upload order; the list is searched (a game has a few dozen).
  std::vector<std::pair<std::shared_ptr<const AudioClip>, unsigned int>> _clipBuffers;

  // Capture (loopback) only.
  std::string _capturePath;
  std::FILE* _captureFile = nullptr;
  double _captureOwed = 0.0;
  int64_t _capturedFrames = 0;
  std::vector<int16_t> _captureChunk;
  void* _renderSamples = nullptr;  // alcRenderSamplesSOFT
};

}  // namespace engine
