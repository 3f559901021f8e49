// The OpenAL device on OpenAL Soft's loopback: the same AL calls as on the speakers, mixed into a
// file frame by frame, so no sound card is needed. Each window of the file says what was heard.

#include "engine/audio/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(const std::string& path, float seconds, float hz) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<size_t>(seconds * 22050.0f));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] =
        static_cast<int16_t>(8000.0 * std::sin(6.283185307 * hz * static_cast<double>(i) / 22050.0));
  return clip;
}

// The loudness (RMS, 0..1) of the captured mix between two times.
double Rms(const AudioClip& mix, double from, double to) {
  const size_t a = static_cast<size_t>(from * mix.sampleRate) * 2;
  const size_t b = std::min(mix.samples.size(), static_cast<size_t>(to * mix.sampleRate) * 2);
  double sum = 0.0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(mix.samples[i]) * mix.samples[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) / 32768.0 : 0.0;
}

void Seconds(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) Audio::Update(1.0f / 60.0f);
}

TEST(OpenAlDeviceTest, EffectsMusicAndPausingReachTheMix) {
  TempFolder folder;
  const std::string file = folder / "mix.wav";
  Audio::Reset();
  auto device = OpenAlDevice::Capture(file);
  OpenAlDevice* al = device.get();
  Audio::Start(std::move(device), false);
  ASSERT_TRUE(Audio::HasDevice()) << "OpenAL Soft's loopback device did not open";
  EXPECT_EQ(al->VoiceCount(), Audio::maxVoices);

  Sound effect;
  effect.clip = Tone("beep", 0.5f, 440.0f);
  const VoiceHandle beep = Audio::Play(effect);
  EXPECT_TRUE(beep.IsPlaying());
  Seconds(1.0);  // 0..0.5 the beep, then silence
  EXPECT_FALSE(beep.IsPlaying());

  Sound music;
  music.clip = Tone("music", 0.7f, 220.0f);  // shorter than the stream's buffers: it loops inside them
  Audio::PlayMusic(music);
  Seconds(3.0);  // 1..4 music
  Audio::SetPaused(true);
  Seconds(1.0);  // 4..5 held
  Audio::SetPaused(false);
  Seconds(1.0);  // 5..6 music again
  EXPECT_EQ(al->StreamUnderruns(), 0);
  Audio::Reset();  // closes the device and finishes the file

  AudioClip mix;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeWav(TempFolder::ReadFile(file), mix, error)) << error;
  EXPECT_EQ(mix.channels, 2);
  EXPECT_NEAR(mix.Duration(), 6.0, 0.02);
  EXPECT_GT(Rms(mix, 0.05, 0.45), 0.05);
  EXPECT_LT(Rms(mix, 0.6, 0.95), 0.001);
  EXPECT_GT(Rms(mix, 1.1, 3.9), 0.05);
  EXPECT_LT(Rms(mix, 4.05, 4.95), 0.001);
  EXPECT_GT(Rms(mix, 5.1, 5.9), 0.05);
}

// The game's pause holds a looped effect in the mix, through a window pause too, and lets it go on.
TEST(OpenAlDeviceTest, PausedEffectsAreSilentUntilLetGo) {
  TempFolder folder;
  const std::string file = folder / "paused.wav";
  Audio::Reset();
  Audio::Start(OpenAlDevice::Capture(file), false);
  ASSERT_TRUE(Audio::HasDevice()) << "OpenAL Soft's loopback device did not open";
  Sound hum;
  hum.clip = Tone("hum", 0.5f, 330.0f);
  const VoiceHandle voice = Audio::Play(hum, 1.0f, true);
  Seconds(1.0);  // 0..1 the hum
  Audio::PauseEffects(true);
  Seconds(0.5);  // 1..1.5 held
  Audio::SetPaused(true);
  Audio::SetPaused(false);
  Seconds(0.5);  // 1.5..2 still held
  EXPECT_TRUE(voice.IsPlaying());
  Audio::PauseEffects(false);
  Seconds(1.0);  // 2..3 the hum again
  Audio::Reset();

  AudioClip mix;
  std::string error;
  ASSERT_TRUE(AudioClip::DecodeWav(TempFolder::ReadFile(file), mix, error)) << error;
  EXPECT_GT(Rms(mix, 0.1, 0.9), 0.05);
  EXPECT_LT(Rms(mix, 1.05, 1.95), 0.001);
  EXPECT_GT(Rms(mix, 2.1, 2.9), 0.05);
}

}  // namespace
