// Reading WAV files: the forms the game's clips come in, and the faults a broken file shows.

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds small WAV files in memory as byte strings and checks what AudioClip::DecodeWav makes of
// them. The number helpers write little-endian bytes, Chunk and Fmt wrap those into chunks, and
// Riff puts the file header in front. Good input is checked by its samples, rate and frame count,
// broken input by its exact error text and an empty clip. One test reads the game's music file
// from disk instead.
std::string U16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}
// The size field counts the body alone, while an odd body gets one zero byte after it: "abc"
// states 3 but takes up 4, so the next chunk starts on an even offset.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + U32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// With blockAlign left at 0 the frame size is worked out: 2 channels of 16 bits give 4 bytes.
// Formats with fewer than 8 bits a sample must pass their own, as the division would give 0 in
// mono.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign = 0) {
  const uint16_t align = blockAlign ? blockAlign : static_cast<uint16_t>(channels * bits / 8);
  return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}
// The stated size covers the "WAVE" tag as well as the chunks, hence the 4.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string out;
  // The cast keeps the two's complement bits, so -1000 becomes 0xFC18 and is written as 18 FC.
  for (int16_t s : samples) out += U16(static_cast<uint16_t>(s));
  return out;
}

TEST(AudioClipTest, ReadsPcmOfEightAndSixteenBitsInMonoAndStereo) {
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeWav(
      Riff(Fmt(1, 1, 22050, 16) + Chunk("LIST", "abc") + Chunk("data", Pcm16({0, 1000, -1000, 32767}))), clip,
      error))
      << error;
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 1000, -1000, 32767}));  // the odd LIST chunk was skipped

  // Five samples are 10 bytes, which at 4 bytes a frame make two frames with 2 bytes over.
  ASSERT_TRUE(
      AudioClip::DecodeWav(Riff(Fmt(1, 2, 44100, 16) + Chunk("data", Pcm16({1, 2, 3, 4, 5}))), clip, error))
      << error;
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.FrameCount(), 2);  // a half frame at the end is dropped

  // The explicit length 3 keeps the zero byte in the string. Eight-bit samples are unsigned around
  // 128, so 0x80, 0xff and 0x00 become 0, 127 and -128 before scaling.
  ASSERT_TRUE(AudioClip::DecodeWav(Riff(Fmt(1, 1, 8000, 8) + Chunk("data", std::string("\x80\xff\x00", 3))),
                                   clip, error))
      << error;
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8}));
}

TEST(AudioClipTest, TheGamesMusicDecodesFromImaAdpcmToItsStatedLength) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../../content/audio/music.wav",
                   std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeWav(bytes, clip, error)) << error;
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.FrameCount(), 16 * 22050);  // the fact chunk's count, not the padded blocks'
  EXPECT_NEAR(clip.Duration(), 16.0f, 1e-4f);
  // The loop's end runs into its start: no jump larger than the music's own steps.
  const int seam = std::abs(clip.samples.front() - clip.samples.back());
  int largestStep = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
  EXPECT_LE(seam, largestStep);
}

TEST(AudioClipTest, ABrokenFileSaysWhatIsWrong) {
  const std::string data = Chunk("data", Pcm16({1, 2}));
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"text", "hello, not a sound", "not a WAV file (no RIFF/WAVE header)"},
      {"no format", Riff(data), "the WAV file has no fmt chunk"},
      {"no data", Riff(Fmt(1, 1, 22050, 16)), "the WAV file has no data chunk"},
      {"24-bit", Riff(Fmt(1, 1, 22050, 24) + data), "PCM of 8 or 16 bits is read, this file has 24 bits"},
      {"six channels", Riff(Fmt(1, 6, 22050, 16) + data), "1 or 2 channels are read, this file has 6"},
      {"a silly rate", Riff(Fmt(1, 1, 100, 16) + data), "the sample rate 100 Hz is outside 4,000 to 192,000"},
      {"MP3 inside", Riff(Fmt(0x55, 1, 22050, 0, 1) + data),
       "the WAV format 0x0055 is not read (PCM and IMA ADPCM are)"},
      {"stereo ADPCM", Riff(Fmt(0x11, 2, 22050, 4, 512) + data),
       "IMA ADPCM is read in mono only, this file has 2 channels"},
      {"cut in the fmt chunk", Riff(Fmt(1, 1, 22050, 16)).substr(0, 30),
       "the file is cut short inside its \"fmt \" chunk"},
      {"empty data", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", "")), "the WAV file holds no samples"},
  };
  for (const auto& c : cases) {
    // A fresh clip for each case, so that the check for emptiness cannot see samples from an
    // earlier one.
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeWav(c.bytes, clip, error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
    EXPECT_TRUE(clip.IsEmpty()) << c.what;
  }
}

TEST(AudioClipTest, ADataChunkCutShortPlaysWhatItHas) {
  const std::string full = Riff(Fmt(1, 1, 22050, 16) + Chunk("data", Pcm16({5, 6, 7, 8})));
  AudioClip clip;
  std::string error;
  // Three bytes less leave 5 of the 8 that the chunk header still states: two whole samples and
  // half of a third.
  ASSERT_TRUE(AudioClip::DecodeWav(full.substr(0, full.size() - 3), clip, error)) << error;
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{5, 6}));
}

}  // namespace
