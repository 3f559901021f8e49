// The audio layer on the null device: voices and their stealing, the two buses, the music loop,
// pausing, and a device that opens off the main thread.

#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"
#include "tests/engine/support/HeapCounter.h"

using namespace engine;

namespace {

// A clip of `seconds` at 1,000 Hz whose sample i is i (mod 30,000): continuity is easy to see.
std::shared_ptr<AudioClip> Ramp(const std::string& path, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->sampleRate = 1000;
  clip->samples.resize(static_cast<size_t>(seconds * 1000.0f));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<int16_t>(i % 30000);
  return clip;
}

Sound SoundOf(std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
  Sound s;
  s.clip = std::move(clip);
  s.volume = volume;
  return s;
}

// The clip paths of the effects started so far, in order.
std::vector<std::string> Played() {
  std::vector<std::string> out;
  for (const AudioEvent& e : Audio::Recorded())
    if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip->path);
  return out;
}

int Count(AudioEvent::Kind kind) {
  int n = 0;
  for (const AudioEvent& e : Audio::Recorded()) n += e.kind == kind;
  return n;
}

void Frames(int count, float seconds = 1.0f / 60.0f) {
  for (int i = 0; i < count; ++i) Audio::Update(seconds);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::Reset(); }
  void TearDown() override { Audio::Reset(); }
};

TEST_F(AudioTest, AVoiceIsBusyForItsClipOverItsPitchThenFree) {
  const VoiceHandle normal = Audio::Play(SoundOf(Ramp("a", 0.5f)));
  const VoiceHandle fast = Audio::Play(SoundOf(Ramp("b", 0.5f)), 2.0f);
  const VoiceHandle looped = Audio::Play(SoundOf(Ramp("c", 0.5f)), 1.0f, true);
  Frames(18);  // 0.3 s
  EXPECT_TRUE(normal.IsPlaying());
  EXPECT_FALSE(fast.IsPlaying());
  Frames(18);
  EXPECT_FALSE(normal.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  looped.Stop();
  EXPECT_FALSE(looped.IsPlaying());
  EXPECT_EQ(Count(AudioEvent::Kind::Stop), 1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AudioTest, WithEveryVoiceBusyANewSoundTakesTheOldestOne) {
  std::vector<VoiceHandle> handles;
  for (int i = 0; i < Audio::maxVoices; ++i) {
    handles.push_back(Audio::Play(SoundOf(Ramp("long" + std::to_string(i), 10.0f))));
    Frames(1);
  }
  const VoiceHandle newest = Audio::Play(SoundOf(Ramp("newest", 1.0f)));
  EXPECT_TRUE(newest.IsPlaying());
  EXPECT_FALSE(handles[0].IsPlaying());  // its voice now plays the newest sound
  for (int i = 1; i < Audio::maxVoices; ++i) EXPECT_TRUE(handles[static_cast<size_t>(i)].IsPlaying()) << i;
  EXPECT_EQ(Audio::Recorded().back().voice, Audio::Recorded().front().voice);

  // A voice whose sound ended is taken before any is stolen.
  handles[5].Stop();
  Audio::Play(SoundOf(Ramp("into the free one", 1.0f)));
  for (int i = 1; i < Audio::maxVoices; ++i) {
    if (i == 5) continue;
    EXPECT_TRUE(handles[static_cast<size_t>(i)].IsPlaying()) << i;
  }
}

TEST_F(AudioTest, TheEffectsBusScalesMutesAndStopsWhatPlays) {
  const auto clip = Ramp("fx", 5.0f);
  Audio::SetBusVolume(AudioBus::Effects, 0.5f);
  const VoiceHandle v = Audio::Play(SoundOf(clip, 0.8f));
  EXPECT_FLOAT_EQ(Audio::Recorded().back().gain, 0.4f);
  Audio::SetBusVolume(AudioBus::Effects, 1.0f);
  EXPECT_FLOAT_EQ(Audio::NullDevice()->Gain(0), 0.8f);  // a playing voice follows the bus

  // A loop may start silent and be raised through its handle; a silent one-shot never starts.
  EXPECT_FALSE(Audio::Play(SoundOf(clip), 1.0f, false, 0.0f).IsPlaying());
  const VoiceHandle rustle = Audio::Play(SoundOf(clip, 0.8f), 1.0f, true, 0.0f);
  const int voice = Audio::Recorded().back().voice;
  EXPECT_TRUE(rustle.IsPlaying());
  EXPECT_FLOAT_EQ(Audio::NullDevice()->Gain(voice), 0.0f);
  rustle.SetVolume(0.5f);
  Audio::SetBusVolume(AudioBus::Effects, 0.5f);
  EXPECT_FLOAT_EQ(Audio::NullDevice()->Gain(voice), 0.2f);
  rustle.Stop();
  Audio::SetBusVolume(AudioBus::Effects, 1.0f);

  Audio::SetBusMuted(AudioBus::Effects, true);
  EXPECT_FALSE(v.IsPlaying());
  EXPECT_FALSE(Audio::Play(SoundOf(clip)).IsPlaying());
  EXPECT_EQ(Played().size(), 2u);  // the first sound and the rustle: the muted play never reached the device
  Audio::SetBusMuted(AudioBus::Effects, false);
  EXPECT_TRUE(Audio::Play(SoundOf(clip)).IsPlaying());
}

TEST_F(AudioTest, ASoundWithoutSamplesIsSilent) {
  auto empty = std::make_shared<AudioClip>();
  empty->path = "audio/missing.wav";
  EXPECT_FALSE(Audio::Play(SoundOf(empty)).IsPlaying());
  EXPECT_FALSE(Audio::Play(Sound{}).IsPlaying());
  Audio::PlayMusic(SoundOf(empty));
  EXPECT_TRUE(Audio::Recorded().empty());
}

TEST_F(AudioTest, PitchVariationStaysInItsRangeAndLeavesTheGameRandomAlone) {
  Sound s = SoundOf(Ramp("varied", 0.1f));
  s.pitchVariation = 0.1f;
  float low = 2.0f, high = 0.0f;
  for (int i = 0; i < 200; ++i) {
    Audio::Play(s, 1.5f);
    low = std::min(low, Audio::Recorded().back().pitch);
    high = std::max(high, Audio::Recorded().back().pitch);
  }
  EXPECT_GE(low, 1.5f * 0.9f);
  EXPECT_LE(high, 1.5f * 1.1f);
  EXPECT_LT(low, 1.45f);
  EXPECT_GT(high, 1.55f);
}

TEST_F(AudioTest, TheMusicLoopsWithoutAGapAndKeepsItsPlaceWhileMuted) {
  // The stream hands out the clip end to end: sample k of the output is sample k mod n of the clip.
  const auto clip = Ramp("music", 1.3f);
  MusicStream stream;
  stream.Start(clip);
  std::vector<int16_t> chunk(700);
  int64_t k = 0;
  bool continuous = true;
  for (int read = 0; read < 10; ++read) {
    ASSERT_EQ(stream.Read(chunk.data(), 700), 700);
    for (int16_t sample : chunk) continuous &= sample == clip->samples[static_cast<size_t>(k++ % 1300)];
  }
  EXPECT_TRUE(continuous);

  Audio::PlayMusic(SoundOf(clip, 0.5f));
  Frames(600);  // 10 s at 60 frames a second
  NullAudioDevice& device = *Audio::NullDevice();
  EXPECT_EQ(device.StreamUnderruns(), 0);
  EXPECT_NEAR(static_cast<double>(device.StreamFramesPlayed()), 10000.0, 2.0);
  // Frames of a second and a half still find the stream fed.
  Frames(4, 1.5f);
  EXPECT_EQ(device.StreamUnderruns(), 0);

  Audio::SetBusMuted(AudioBus::Music, true);
  EXPECT_EQ(Count(AudioEvent::Kind::MusicStop), 1);
  Audio::PlayMusic(SoundOf(clip, 0.5f));  // asked again while muted: it waits
  EXPECT_EQ(Count(AudioEvent::Kind::MusicStart), 1);
  Audio::SetBusMuted(AudioBus::Music, false);
  EXPECT_EQ(Count(AudioEvent::Kind::MusicStart), 2);
  EXPECT_EQ(Audio::CurrentMusic(), clip);

  Audio::PlayMusic(SoundOf(clip, 0.2f));  // the same clip only changes its volume
  EXPECT_EQ(Count(AudioEvent::Kind::MusicStart), 2);
  Audio::StopMusic();
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
}

TEST_F(AudioTest, PausedNothingRunsOn) {
  const VoiceHandle v = Audio::Play(SoundOf(Ramp("held", 0.2f)));
  Audio::PlayMusic(SoundOf(Ramp("music", 2.0f)));
  Audio::SetPaused(true);
  Frames(120);
  EXPECT_TRUE(v.IsPlaying());
  EXPECT_EQ(Audio::NullDevice()->StreamFramesPlayed(), 0);
  Audio::SetPaused(false);
  Frames(30);
  EXPECT_FALSE(v.IsPlaying());
  EXPECT_EQ(Count(AudioEvent::Kind::Pause), 1);
  EXPECT_EQ(Count(AudioEvent::Kind::Resume), 1);
  EXPECT_EQ(Audio::NullDevice()->StreamUnderruns(), 0);
}

// The game's pause holds the effects playing then; what starts meanwhile plays, the music runs
// on, and a window hidden and shown during the pause does not let the held ones go.
TEST_F(AudioTest, PausedEffectsWaitThroughAWindowPauseWhileNewOnesAndTheMusicPlay) {
  const VoiceHandle held = Audio::Play(SoundOf(Ramp("held", 0.2f)));
  const VoiceHandle loop = Audio::Play(SoundOf(Ramp("loop", 0.1f)), 1.0f, true);
  Audio::PlayMusic(SoundOf(Ramp("music", 2.0f)));
  Frames(3);
  Audio::PauseEffects(true);
  const VoiceHandle click = Audio::Play(SoundOf(Ramp("click", 0.1f)));
  EXPECT_EQ(Count(AudioEvent::Kind::VoicePause), 2);
  Frames(30);  // 0.5 s: the click ends, the held sound does not
  EXPECT_FALSE(click.IsPlaying());
  EXPECT_TRUE(held.IsPlaying());
  EXPECT_TRUE(loop.IsPlaying());
  EXPECT_GT(Audio::NullDevice()->StreamFramesPlayed(), 400);  // the music went on
  Audio::SetPaused(true);
  Audio::SetPaused(false);
  Frames(30);
  EXPECT_TRUE(held.IsPlaying());
  EXPECT_EQ(Count(AudioEvent::Kind::VoiceResume), 0);

  Audio::PauseEffects(false);
  EXPECT_EQ(Count(AudioEvent::Kind::VoiceResume), 2);
  Frames(6);  // 0.1 s: the held sound had 0.15 s left
  EXPECT_TRUE(held.IsPlaying());
  Frames(6);
  EXPECT_FALSE(held.IsPlaying());
  EXPECT_TRUE(loop.IsPlaying());
}

TEST_F(AudioTest, FramesWithSoundsPlayingAllocateNothing) {
  const auto clip = Ramp("fx", 0.3f);
  Audio::PlayMusic(SoundOf(Ramp("music", 3.0f)));
  for (int i = 0; i < 120; ++i) {  // warm-up: the record reaches its working size
    Audio::Play(SoundOf(clip));
    Frames(1);
  }
  Audio::ClearRecorded();
  const size_t before = enginetest::HeapAllocations();
  for (int i = 0; i < 600; ++i) {
    const VoiceHandle v = Audio::Play(SoundOf(clip), 1.0f + 0.001f * static_cast<float>(i));
    v.SetPitch(1.2f);
    Frames(1);
  }
  EXPECT_EQ(enginetest::HeapAllocations() - before, 0u);
}

// A device that plays nothing and keeps no time: what a test needs of one is its opening and
// what reaches it (`plays`, the clip it streams).
class QuietDevice : public AudioDevice {
 public:
  int VoiceCount() const override { return 4; }

  static inline int plays = 0;
  static inline std::shared_ptr<const AudioClip> streaming;

 protected:
  void StartVoice(int) override { ++plays; }
  void StopVoice(int) override {}
  bool VoiceSounds(int) const override { return false; }
  void ApplyVoice(int) override {}
  void StartStream(const std::shared_ptr<const AudioClip>& clip, float) override { streaming = clip; }
  int ReclaimStreamBuffers() override { return 0; }
  void QueueStream(const int16_t*, int) override {}
  void SetStreamGain(float) override {}
  void StopStream() override { streaming.reset(); }
  bool Hold(int, bool) override { return false; }
};

// A device that takes its time to open, or fails to.
class SlowDevice : public QuietDevice {
 public:
  SlowDevice(std::atomic<bool>& release, bool succeed) : _release(release), _succeed(succeed) {}
  bool Open(std::string& error) override {
    while (!_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!_succeed) error = "the sound server said no";
    return _succeed;
  }
  std::string Name() const override { return "slow"; }

 private:
  std::atomic<bool>& _release;
  bool _succeed;
};

TEST_F(AudioTest, ADeviceOpensOffTheMainThreadAndTheMusicMovesOver) {
  std::atomic<bool> release{false};
  SlowDevice::plays = 0;
  Audio::Start(std::make_unique<SlowDevice>(release, true), true);
  const auto music = Ramp("music", 2.0f);
  Audio::PlayMusic(SoundOf(music));
  Audio::Play(SoundOf(Ramp("early", 0.1f)));
  Frames(5);  // frames run while it opens
  EXPECT_FALSE(Audio::HasDevice());
  EXPECT_EQ(Played(), std::vector<std::string>{"early"});  // heard by the null device only

  release = true;
  for (int i = 0; i < 1000 && !Audio::HasDevice(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(Audio::HasDevice());
  EXPECT_EQ(Audio::DeviceName(), "slow");
  EXPECT_EQ(SlowDevice::streaming, music);
  Audio::Play(SoundOf(Ramp("late", 0.1f)));
  EXPECT_EQ(SlowDevice::plays, 1);
  Audio::Shutdown();
  EXPECT_EQ(SlowDevice::streaming, nullptr);
}

TEST_F(AudioTest, ADeviceThatFailsToOpenLeavesTheGameSilentWithOneWarning) {
  std::atomic<bool> release{true};
  Log::Capture log;
  Audio::Start(std::make_unique<SlowDevice>(release, false), true);
  for (int i = 0; i < 1000 && !log.Contains("no sound"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  Frames(10);
  EXPECT_FALSE(Audio::HasDevice());
  ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
  EXPECT_EQ(log.Entries()[0].text,
            "audio: no sound from slow (the sound server said no); the game plays on silently");
  EXPECT_TRUE(Audio::Play(SoundOf(Ramp("still recorded", 0.1f))).IsPlaying());
}

// A headset pulled out: the null device reads as gone, and a fresh one is opened off the main
// thread. The music and the buses come back as they were, and so does a looped effect, on its
// handle; a one-shot that was playing is not started again.
TEST_F(AudioTest, ALostDeviceIsOpenedAgainWithItsMusicBusesAndLoops) {
  Audio::Start(std::make_unique<NullAudioDevice>(), false);
  Audio::SetBusVolume(AudioBus::Music, 0.5f);
  Audio::SetBusVolume(AudioBus::Effects, 0.4f);
  const auto music = Ramp("music", 2.0f);
  Audio::PlayMusic(SoundOf(music, 0.8f));
  const VoiceHandle hum = Audio::Play(SoundOf(Ramp("hum", 0.1f)), 1.5f, true);
  const VoiceHandle blip = Audio::Play(SoundOf(Ramp("blip", 1.0f)));
  Frames(30);
  int humVoice = -1;
  for (const AudioEvent& e : Audio::Recorded())
    if (e.kind == AudioEvent::Kind::Play && e.clip->path == "hum") humVoice = e.voice;
  Log::Capture log;
  Audio::NullDevice()->SimulateDisconnect();
  for (int i = 0; i < 1000 && !log.Contains("audio: null"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(log.Contains("audio: the output null went away; opening the default output again"))
      << log.Text();
  ASSERT_TRUE(log.Contains("audio: null")) << log.Text();
  EXPECT_FALSE(Audio::NullDevice()->IsDisconnected());

  std::vector<std::string> started;
  for (const AudioEvent& e : Audio::Recorded()) {
    if (e.kind == AudioEvent::Kind::MusicStart) {
      EXPECT_EQ(e.clip, music);
      EXPECT_FLOAT_EQ(e.gain, 0.4f);
    }
    if (e.kind == AudioEvent::Kind::Play) {
      EXPECT_EQ(e.clip->path, "hum");
      EXPECT_EQ(e.voice, humVoice);
      EXPECT_FLOAT_EQ(e.gain, 0.4f);
      EXPECT_FLOAT_EQ(e.pitch, 1.5f);
      EXPECT_TRUE(e.loop);
    }
    if (e.clip) started.push_back(e.clip->path);
  }
  EXPECT_EQ(started, (std::vector<std::string>{"hum", "music"}));
  EXPECT_TRUE(hum.IsPlaying());
  EXPECT_FALSE(blip.IsPlaying());
  hum.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Audio::NullDevice()->Gain(humVoice), 0.2f);
  Frames(120);
  EXPECT_GT(Audio::NullDevice()->StreamFramesPlayed(), 1900);
  EXPECT_EQ(Audio::NullDevice()->StreamUnderruns(), 0);
}

// An output that comes back only after a while: the failure is said once, and the device is
// tried again every 5 s until it opens.
class UnpluggedDevice : public QuietDevice {
 public:
  static inline int failuresLeft = 0;
  static inline int opens = 0;
  bool unplugged = false;

  bool Open(std::string& error) override {
    ++opens;
    if (failuresLeft <= 0) return true;
    --failuresLeft;
    error = "no headset";
    return false;
  }
  std::string Name() const override { return "headset"; }
  bool IsDisconnected() const override { return unplugged; }
  std::unique_ptr<AudioDevice> Reopened() const override { return std::make_unique<UnpluggedDevice>(); }
};

TEST_F(AudioTest, AnOutputThatStaysAwayIsTriedAgainUntilItComesBack) {
  UnpluggedDevice::failuresLeft = 0;
  UnpluggedDevice::opens = 0;
  auto device = std::make_unique<UnpluggedDevice>();
  UnpluggedDevice* first = device.get();
  Audio::Start(std::move(device), false);
  const auto music = Ramp("music", 2.0f);
  Audio::PlayMusic(SoundOf(music));
  ASSERT_EQ(UnpluggedDevice::streaming, music);

  Log::Capture log;
  UnpluggedDevice::failuresLeft = 2;
  first->unplugged = true;
  float seconds = 0.0f;
  for (int i = 0; i < 3000 && UnpluggedDevice::opens < 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1, 0.1f);
    seconds += 0.1f;
  }
  Frames(1);
  ASSERT_TRUE(Audio::HasDevice()) << log.Text();
  EXPECT_EQ(UnpluggedDevice::opens, 4);  // the first open, two that failed, the one that worked
  EXPECT_GE(seconds, 10.0f);             // two waits of 5 s between the tries
  EXPECT_EQ(UnpluggedDevice::streaming, music);
  std::vector<std::string> warnings;
  for (const auto& entry : log.Entries())
    if (entry.text.find("audio: no sound") == 0) warnings.push_back(entry.text);
  EXPECT_EQ(warnings,
            std::vector<std::string>{"audio: no sound from headset (no headset; trying again every 5 s); "
                                     "the game plays on silently"});
}

}  // namespace
