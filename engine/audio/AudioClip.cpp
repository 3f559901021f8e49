/*
 * Turns the bytes of a WAV file into 16-bit samples, interleaved when there are two channels.
 * DecodeWav first walks the chunks, noting the format, the data range and an optional frame count,
 * then checks the format and converts by its tag. IMA ADPCM goes through DecodeIma, which seeds a
 * predictor and step index from each block and lets ImaStep carry them from nibble to nibble.
 * Failures return false with a message in error.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatImaAdpcm = 0x0011;
constexpr uint16_t kFormatExtensible = 0xFFFE;

constexpr int kImaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by a nibble's three magnitude bits: small changes shrink the step by one place, large
// ones grow it by up to eight.
constexpr int kImaIndexChange[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Builds the value from single unsigned bytes, so neither alignment, host byte order nor a signed
// char affects it.
uint16_t U16(const char* p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
uint32_t U32(const char* p) {
  return static_cast<uint32_t>(U16(p)) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  int samplesPerBlock = 0;
};

// One IMA ADPCM nibble applied to the decoder state; returns the new sample.
int16_t ImaStep(int nibble, int& predictor, int& index) {
  const int step = kImaSteps[index];
  // The magnitude bits add the whole, half and quarter step to a base of one eighth; bit 8 is the
  // sign. From predictor 0 and index 0 (step 7), nibble 7 gives 0 + 1 + 3 + 7 = 11 and moves to
  // index 8, where the step is 16.
  int diff = step >> 3;
  if (nibble & 1) diff += step >> 2;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 4) diff += step;
  predictor = (nibble & 8) ? predictor - diff : predictor + diff;
  predictor = std::clamp(predictor, -32768, 32767);
  // Keeps the index inside the 89-entry table for the next nibble.
  index = std::clamp(index + kImaIndexChange[nibble & 7], 0, 88);
  return static_cast<int16_t>(predictor);
}

// Appends the decoded samples to out; on failure the blocks decoded before the error stay in it.
bool DecodeIma(std::string_view data, const Format& f, std::vector<int16_t>& out, std::string& error) {
  if (f.channels != 1) {
    error = "IMA ADPCM is read in mono only, this file has " + std::to_string(f.channels) + " channels";
    return false;
  }
  // A block needs its 4-byte header and some data. This also rules out 0, which would divide by
  // zero in the reserve below.
  if (f.blockAlign <= 4) {
    error = "the IMA ADPCM block size " + std::to_string(f.blockAlign) + " is too small";
    return false;
  }
  const size_t blockBytes = static_cast<size_t>(f.blockAlign);
  // An upper bound: 600 bytes in 256-byte blocks reserve 3 * 505 samples, counting the short last
  // block as full.
  out.reserve((data.size() / blockBytes + 1) * static_cast<size_t>((f.blockAlign - 4) * 2 + 1));
  for (size_t at = 0; at + 4 <= data.size(); at += blockBytes) {
    // The last block may be short and is decoded as far as it goes; a tail of under 4 bytes has no
    // full header and is skipped.
    const size_t end = std::min(at + blockBytes, data.size());
    int predictor = static_cast<int16_t>(U16(data.data() + at));
    int index = static_cast<uint8_t>(data[at + 2]);
    // The index comes straight from the file, and a larger one would read past the step table.
    if (index > 88) {
      error = "an IMA ADPCM block at byte " + std::to_string(at) + " has step index " +
              std::to_string(index) + " (at most 88)";
      return false;
    }
    // The header's predictor is itself the block's first sample.
    out.push_back(static_cast<int16_t>(predictor));
    for (size_t k = at + 4; k < end; ++k) {
      const int byte = static_cast<uint8_t>(data[k]);
      // The low nibble comes first in time, and both calls update the same predictor and index, so
      // their order matters.
      out.push_back(ImaStep(byte & 0x0F, predictor, index));
      out.push_back(ImaStep(byte >> 4, predictor, index));
    }
  }
  return true;
}

}  // namespace

bool AudioClip::DecodeWav(std::string_view bytes, AudioClip& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  Format f;
  bool haveFormat = false;
  std::string_view data;
  bool haveData = false;
  // -1 means no fact chunk; 64 bits keep it apart from every 32-bit count.
  int64_t factFrames = -1;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const char* chunk = bytes.data() + at;
    const size_t size = U32(chunk + 4);
    const size_t body = at + 8;
    // Compares with the bytes left instead of adding size to an offset, which can't wrap, since
    // the loop condition keeps body within the file.
    if (size > bytes.size() - body) {
      // A data chunk cut short still plays what it has; any other chunk is broken.
      if (std::memcmp(chunk, "data", 4) != 0) {
        error = "the file is cut short inside its \"" + std::string(chunk, 4) + "\" chunk";
        return false;
      }
      data = bytes.substr(body);
      haveData = true;
      break;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the fmt chunk is too short";
        return false;
      }
      const char* p = bytes.data() + body;
      f.tag = U16(p);
      f.channels = U16(p + 2);
      f.sampleRate = static_cast<int>(U32(p + 4));
      f.blockAlign = U16(p + 12);
      f.bitsPerSample = U16(p + 14);
      if (f.tag == kFormatImaAdpcm && size >= 20) f.samplesPerBlock = U16(p + 18);
      // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
      if (f.tag == kFormatExtensible && size >= 26) f.tag = U16(p + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
      factFrames = U32(bytes.data() + body);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.substr(body, size);
      haveData = true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  // Checked only after the walk, so the fmt chunk may come before or after the data.
  if (!haveFormat) {
    error = "the WAV file has no fmt chunk";
    return false;
  }
  if (!haveData) {
    error = "the WAV file has no data chunk";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = "1 or 2 channels are read, this file has " + std::to_string(f.channels);
    return false;
  }
  // A stored rate too big for int turns negative in the cast and fails here too.
  if (f.sampleRate < 4000 || f.sampleRate > 192000) {
    error = "the sample rate " + std::to_string(f.sampleRate) + " Hz is outside 4,000 to 192,000";
    return false;
  }
  std::vector<int16_t> samples;
  if (f.tag == kFormatPcm && f.bitsPerSample == 16) {
    // Halving drops an odd last byte.
    samples.resize(data.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(data.data() + 2 * i));
  } else if (f.tag == kFormatPcm && f.bitsPerSample == 8) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    samples.resize(data.size());
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[i])) - 128) << 8);
  } else if (f.tag == kFormatPcm) {
    error = "PCM of 8 or 16 bits is read, this file has " + std::to_string(f.bitsPerSample) + " bits";
    return false;
  } else if (f.tag == kFormatImaAdpcm) {
    if (!DecodeIma(data, f, samples, error)) return false;
  } else {
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04x", static_cast<unsigned>(f.tag));
    error = std::string("the WAV format ") + tag + " is not read (PCM and IMA ADPCM are)";
    return false;
  }
  // Drops an incomplete last frame: five stereo samples become four.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(f.channels));
  // The fact chunk gives the true length of a compressed file; its last block is padding.
  if (factFrames >= 0 && static_cast<size_t>(factFrames) * static_cast<size_t>(f.channels) < samples.size())
    samples.resize(static_cast<size_t>(factFrames) * static_cast<size_t>(f.channels));
  if (samples.empty()) {
    error = "the WAV file holds no samples";
    return false;
  }
  // The clip is written only once everything has succeeded, so a failed decode leaves it
  // unchanged.
  out.sampleRate = f.sampleRate;
  out.channels = f.channels;
  out.samples = std::move(samples);
  return true;
}

}  // namespace engine
