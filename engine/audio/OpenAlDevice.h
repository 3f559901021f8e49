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
  /// ALC_CONNECTED (ALC_EXT_disconnect, OpenAL Soft on the desktop); never for the capture.
  bool IsDisconnected() const override;
  /// A new device on the system's default output (none for the capture).
  std::unique_ptr<AudioDevice> Reopened() const override;
  void Unlock() override;
  void Update(float seconds) override;

 protected:
  void StartVoice(int voice) override;
  void StopVoice(int voice) override;
  bool VoiceSounds(int voice) const override;
  void ApplyVoice(int voice) override;
  void StartStream(const std::shared_ptr<const AudioClip>& clip, float gain) override;
  int ReclaimStreamBuffers() override;
  void QueueStream(const int16_t* samples, int frames) override;
  void SetStreamGain(float gain) override;
  void StopStream() override;
  bool Hold(int voice, bool held) override;

 private:
  static constexpr int kMaxSources = maxDeviceVoices;
  /// The device's buffer holding `clip`, uploaded on first use.
  unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Close();
  void FinishCapture();

  // ALCdevice* and ALCcontext*, kept opaque so that this header needs no OpenAL header.
  void* _device = nullptr;
  void* _context = nullptr;
  std::string _name = "OpenAL";
  bool _tellsDisconnect = false;  // the device has ALC_EXT_disconnect
  std::array<unsigned int, kMaxSources> _sources{};
  unsigned int _voiceCount = 0;
  unsigned int _streamSource = 0;
  std::array<unsigned int, streamBuffers> _streamBuffers{};
  std::array<unsigned int, streamBuffers> _freeBuffers{};
  int _freeCount = 0;
  int _streamFormat = 0;
  int _streamRate = 0;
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
