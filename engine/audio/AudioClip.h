#pragma once
// A sound as samples in memory, decoded once from a WAV file and shared (through shared_ptr) by
// every sound that names the file. A clip whose file could not be read has no samples and plays
// as silence.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Where it came from ("audio/plug-seat.wav", inside content/); names it in logs and records.
  std::string path;
  /// Frames per second.
  int sampleRate = 22050;
  /// 1 (mono) or 2 (stereo, interleaved left then right).
  int channels = 1;
  /// 16-bit samples, interleaved by channel; empty when the file could not be read.
  std::vector<int16_t> samples;

  /// Samples per channel.
  int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  /// Length in seconds at pitch 1.
  float Duration() const {
    return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f;
  }
  bool IsEmpty() const { return samples.empty(); }

  /// Decodes a whole WAV file held in `bytes` into `out` (its path is left as it is): PCM of 8 or
  /// 16 bits, or IMA ADPCM (format 0x11, mono), 1 or 2 channels. False, with `error` one sentence
  /// saying what is wrong, for anything else or a file cut short.
  static bool DecodeWav(std::string_view bytes, AudioClip& out, std::string& error);
};

}  // namespace engine
