// The main scene played as a player plays it, heard through the null device's record: the Sound
// switch silences the effects without changing the game, and coins climb in pitch.

#include "game/Game/GameSounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game/AudioSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

// Level 1 from the menu to the win: two cars, each served with the one plug.
constexpr const char* kLevelOne = R"(
network reachable
wait-until state Menu timeout 5
wait 1
click TapToStartButton
wait-until parked "Lot 1" timeout 6
drag object "Plug A1" to object "Lot 1 Socket" over 0.5
wait 4.2
wait-until parked "Lot 1" timeout 8
drag object "Plug A1" to object "Lot 1 Socket" over 0.5
wait-until state FinishSuccess timeout 9
)";

// From the start to the first car parked in level 1's lot.
constexpr const char* kFirstCarParked = R"(
network reachable
wait-until state Menu timeout 5
wait 1
click TapToStartButton
wait-until parked "Lot 1" timeout 6
)";

struct Played {
  std::string report;       // the runner's report, with the frames every step took
  uint32_t nextRandom = 0;  // the game's random source after the run
  int effects = 0;          // effects that reached the device
  int musicStarts = 0;
  std::vector<float> coinPitches;
};

class GameSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previous = engine::ContentRoot::Default().folder();
    engine::ContentRoot::SetDefault(std::filesystem::path(CHARGELOT_SOURCE_DIR) / "content");
    _store = engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
  }
  void TearDown() override {
    engine::KeyValueStore::SetDefault(std::move(_store));
    engine::ContentRoot::SetDefault(_previous);
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
    engine::Audio::Reset();
  }

  // Plays `script` on a fresh main scene and a fresh store holding `keys` (name, value).
  Played Play(const char* script, const std::vector<std::pair<const char*, int>>& keys) {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    for (const auto& [key, value] : keys) engine::KeyValueStore::Default().SetInt(key, value);
    engine::Audio::Reset();
    engine::Random::InitState(7);
    Played run;
    {
      engine::Scene scene;
      const engine::LoadResult loaded = engine::SceneFile::Load(scene, "scenes/main.json");
      EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.errors.front());
      tools::Scenario scenario;
      std::string error;
      EXPECT_TRUE(tools::ParseScenario(script, "sound.scenario", scenario, error)) << error;
      std::ostringstream out;
      EXPECT_TRUE(tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, out)) << out.str();
      run.report = out.str();
      run.nextRandom = engine::Random::NextUInt();
      for (const engine::AudioEvent& e : engine::Audio::Recorded()) {
        run.effects += e.kind == engine::AudioEvent::Kind::Play;
        run.musicStarts += e.kind == engine::AudioEvent::Kind::MusicStart;
        if (e.kind == engine::AudioEvent::Kind::Play && e.clip->path == "audio/coin.wav")
          run.coinPitches.push_back(e.pitch);
      }
    }
    return run;
  }

  // Plays `script` on from where `scene` is.
  static void Continue(engine::Scene& scene, const char* script) {
    tools::Scenario scenario;
    std::string error;
    EXPECT_TRUE(tools::ParseScenario(script, "sound.scenario", scenario, error)) << error;
    std::ostringstream out;
    EXPECT_TRUE(tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, out)) << out.str();
  }

  std::unique_ptr<engine::KeyValueStore> _store;
  std::filesystem::path _previous;
};

TEST_F(GameSoundsTest, SoundOffSilencesTheEffectsButKeepsTheGamesTiming) {
  const Played on = Play(kLevelOne, {});
  const Played off = Play(kLevelOne, {{"IsSoundEnabled", 0}});
  EXPECT_GT(on.effects, 10);
  EXPECT_EQ(off.effects, 0);
  EXPECT_EQ(off.musicStarts, 1);  // the music has a switch of its own
  // The same frames for every step, and the same draws from the game's random source.
  EXPECT_EQ(on.report, off.report);
  EXPECT_EQ(on.nextRandom, off.nextRandom);

  const Played quiet = Play(kLevelOne, {{"IsMusicEnabled", 0}});
  EXPECT_EQ(quiet.musicStarts, 0);
  EXPECT_EQ(quiet.effects, on.effects);
}

TEST_F(GameSoundsTest, TheCableRustlesWhileAPlugIsDraggedAndStopsWhenItIsLetGo) {
  engine::Audio::Reset();
  engine::Scene scene;
  ASSERT_TRUE(engine::SceneFile::Load(scene, "scenes/main.json").ok());
  const auto play = [&](const char* script) { Continue(scene, script); };
  // The rustle's voice and the gain it plays at now.
  const auto rustle = [] {
    int voice = -1;
    for (const engine::AudioEvent& e : engine::Audio::Recorded())
      if (e.kind == engine::AudioEvent::Kind::Play && e.clip->path == "audio/plug-drag.wav") voice = e.voice;
    return std::make_pair(voice, voice >= 0 ? engine::Audio::NullDevice()->Gain(voice) : -1.0f);
  };
  play(kFirstCarParked);
  play("press object \"Plug A1\"\nwait 0.2\n");
  const auto [voice, atRest] = rustle();
  ASSERT_GE(voice, 0);
  EXPECT_FLOAT_EQ(atRest, 0.0f);  // held still (the camera has come to rest too): silent
  play("move screen 270 300 over 0.4\n");
  EXPECT_GT(engine::Audio::NullDevice()->Gain(voice), 0.1f);
  play("release\nwait 0.1\n");
  EXPECT_FLOAT_EQ(engine::Audio::NullDevice()->Gain(voice), 0.0f);
}

TEST_F(GameSoundsTest, CoinsOfOneBurstClimbInPitch) {
  const Played run = Play(R"(
network reachable
wait-until state Menu timeout 5
wait 1
key V
wait 3
)",
                          {});
  ASSERT_GE(run.coinPitches.size(), 5u);
  EXPECT_FLOAT_EQ(run.coinPitches.front(), 1.0f);
  for (size_t i = 1; i < run.coinPitches.size(); ++i)
    EXPECT_GE(run.coinPitches[i], run.coinPitches[i - 1]) << "coin " << i;
  EXPECT_GT(run.coinPitches.back(), 1.2f);
}

}  // namespace

// The pause button holds the board's sounds (the charge's hum) where they are; the pause card's
// clicks and the music play on, and Resume lets the hum go on until the car is charged.
TEST_F(GameSoundsTest, APauseHoldsTheBoardsSoundsAndResumeLetsThemGoOn) {
  engine::Audio::Reset();
  engine::Scene scene;
  ASSERT_TRUE(engine::SceneFile::Load(scene, "scenes/main.json").ok());
  const auto play = [&](const char* script) { Continue(scene, script); };
  // The kinds of the record for `path` ("" for the requests naming no clip: stops, the music's stop).
  const auto kinds = [](const std::string& path) {
    std::vector<engine::AudioEvent::Kind> out;
    for (const engine::AudioEvent& e : engine::Audio::Recorded())
      if (path.empty() ? !e.clip : (e.clip && e.clip->path == path)) out.push_back(e.kind);
    return out;
  };
  using Kind = engine::AudioEvent::Kind;
  play(kFirstCarParked);
  play("drag object \"Plug A1\" to object \"Lot 1 Socket\" over 0.5\nwait 1\n");
  int hum = -1;
  for (const engine::AudioEvent& e : engine::Audio::Recorded())
    if (e.kind == Kind::Play && e.clip->path == "audio/charge-loop.wav") hum = e.voice;
  ASSERT_GE(hum, 0);
  engine::Audio::ClearRecorded();
  play("click PauseButton\nwait 6\n");  // longer than the rest of the charge
  EXPECT_TRUE(engine::Audio::AreEffectsPaused());
  EXPECT_EQ(kinds("audio/charge-loop.wav"), std::vector<Kind>{Kind::VoicePause});
  EXPECT_EQ(kinds("audio/button.wav"), std::vector<Kind>{Kind::Play});  // the click plays out
  EXPECT_TRUE(kinds("audio/car-charged.wav").empty());
  EXPECT_TRUE(kinds("").empty());  // the music did not stop
  EXPECT_GT(engine::Audio::NullDevice()->Gain(hum), 0.0f);  // held, not stopped

  engine::Audio::ClearRecorded();
  play("click ResumeButton\nwait 4\n");
  EXPECT_FALSE(engine::Audio::AreEffectsPaused());
  const std::vector<Kind> humAfter = kinds("audio/charge-loop.wav");
  ASSERT_FALSE(humAfter.empty());
  EXPECT_EQ(humAfter.front(), Kind::VoiceResume);
  EXPECT_EQ(kinds("audio/car-charged.wav"), std::vector<Kind>{Kind::Play});
}
