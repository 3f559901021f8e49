// The audio layer: what starting it costs before the first frame, and frames with sounds playing.
// Reads content/ from the working folder: run it from the repository root. Without a sound card,
// ALSOFT_DRIVERS=null gives OpenAL Soft a device that mixes into nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/bench/HeapCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/data/AudioJson.h"
#include "engine/data/ContentRoot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each start logs its device; thousands of iterations would bury the results.
[[maybe_unused]] const bool kQuiet = [] {
  engine::Log::SetEcho(false);
  return true;
}();

// The game's clips, as the main scene names them.
std::vector<std::string> GameClips() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("content/audio", ec))
    if (entry.path().extension() == ".wav") paths.push_back("audio/" + entry.path().filename().string());
  return paths;
}

// Reading and decoding every clip of the game, as loading the main scene does.
void AudioLoadGameClips(benchmark::State& state) {
  const std::vector<std::string> paths = GameClips();
  size_t bytes = 0;
  for (auto _ : state) {
    engine::ClearAudioClipFiles();
    bytes = 0;
    for (const std::string& path : paths) {
      std::string error;
      const auto clip = engine::LoadAudioClipFile(path, error);
      bytes += clip ? clip->samples.size() * sizeof(int16_t) : 0;
    }
  }
  state.counters["clips"] = static_cast<double>(paths.size());
  state.counters["decoded KiB"] = static_cast<double>(bytes) / 1024.0;
  engine::ClearAudioClipFiles();
}
BENCHMARK(AudioLoadGameClips)->Unit(benchmark::kMillisecond);

// The main thread's part of starting OpenAL as the game does: the device opens on a worker.
void AudioStartOnWorker(benchmark::State& state) {
  for (auto _ : state) {
    engine::Audio::Start(std::make_unique<engine::OpenAlDevice>(), true);
    state.PauseTiming();
    engine::Audio::Reset();  // waits for the worker
    state.ResumeTiming();
  }
}
BENCHMARK(AudioStartOnWorker)->Unit(benchmark::kMillisecond);

// For comparison: opening OpenAL on the main thread, which the first frame would wait for.
void AudioOpenOnMainThread(benchmark::State& state) {
  for (auto _ : state) {
    engine::Audio::Start(std::make_unique<engine::OpenAlDevice>(), false);
    state.PauseTiming();
    engine::Audio::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(AudioOpenOnMainThread)->Unit(benchmark::kMillisecond);

// Frames of the game's busiest sound: the music streaming, a new effect every frame on the 16
// voices (the oldest taken when all are busy), a looped hum whose pitch moves every frame.
void RunFramesWithSounds(benchmark::State& state) {
  std::string error;
  engine::Sound music;
  music.clip = engine::LoadAudioClipFile("audio/music.wav", error);
  engine::Sound effect;
  effect.clip = engine::LoadAudioClipFile("audio/car-arrive.wav", error);
  effect.pitchVariation = 0.1f;
  engine::Sound hum;
  hum.clip = engine::LoadAudioClipFile("audio/charge-loop.wav", error);
  engine::Audio::PlayMusic(music);
  const engine::VoiceHandle loop = engine::Audio::Play(hum, 1.0f, true);
  for (int i = 0; i < 120; ++i) {  // warm-up: every clip on the device, the record at its size
    engine::Audio::Play(effect);
    engine::Audio::Update(kFrame);
  }
  bench::HeapAllocationScope heap;
  int64_t frames = 0;
  for (auto _ : state) {
    engine::Audio::Play(effect);
    loop.SetPitch(1.0f + 0.5f * static_cast<float>(frames % 240) / 240.0f);
    engine::Audio::Update(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(heap.Count()) / static_cast<double>(frames);
  engine::Audio::Reset();
}

void AudioFrameNullDevice(benchmark::State& state) {
  engine::Audio::Reset();
  RunFramesWithSounds(state);
}
BENCHMARK(AudioFrameNullDevice);

// The same through OpenAL Soft, mixing each frame into a file (the loopback capture).
void AudioFrameOpenAlLoopback(benchmark::State& state) {
  engine::Audio::Reset();
  const std::string file = (std::filesystem::temp_directory_path() / "chargelot-bench-mix.wav").string();
  engine::Audio::Start(engine::OpenAlDevice::Capture(file), false);
  if (!engine::Audio::HasDevice()) {
    state.SkipWithError("no OpenAL loopback device");
    return;
  }
  RunFramesWithSounds(state);
  std::error_code ec;
  std::filesystem::remove(file, ec);
}
BENCHMARK(AudioFrameOpenAlLoopback);

}  // namespace
