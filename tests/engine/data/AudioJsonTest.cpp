// Sounds in data files: a clip named by its path, loaded once; a clip file that is missing or
// broken is reported once, by name, and plays as silence while the scene loads and runs.

#include "engine/data/AudioJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/CheckContent.h"
#include "engine/data/ComponentFormats.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "tests/engine/services/TempFolder.h"

namespace {

// Something that makes a noise: three sounds, as a game component would hold them.
class Speaker : public engine::Component {
 public:
  engine::Sound good;
  engine::Sound broken;
  engine::Sound missing;
  // The names given here are the JSON keys the test data uses, so renaming one means changing the
  // text in SetUp and the error path expected in the last test.
  template <class V>
  void Reflect(V& v) {
    v("good", good);
    v("broken", broken);
    v("missing", missing);
  }
};

}  // namespace

// Data files name the component by this string, not by the class name, and it also appears in the
// fault paths the tests expect.
CHARGELOT_COMPONENT(Speaker, "AudioJsonTestSpeaker");

namespace {

std::string TinyWav() {
  // 16-bit mono PCM, 8 kHz, four samples.
  const unsigned char bytes[] = {'R', 'I', 'F',  'F',  44, 0, 0, 0, 'W', 'A', 'V', 'E',  'f',
                                 'm', 't', ' ',  16,   0,  0, 0, 1, 0,   1,   0,   0x40, 0x1F,
                                 0,   0,   0x80, 0x3E, 0,  0, 2, 0, 16,  0,   'd', 'a',  't',
                                 'a', 8,   0,    0,    0,  1, 0, 2, 0,   3,   0,   4,    0};
  // The length is passed because the bytes contain zeros; building the string from the pointer
  // alone would stop at the first one.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Gives each test a temporary content folder with one good clip, one broken clip and a scene file
// that also names a clip nobody writes. The default content root, the clip files and the audio
// state outlive a single test, so they are set up before it and reset after it.
class AudioJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default root is shared by the whole process; it is kept here so that TearDown can put it
    // back.
    _previous = engine::ContentRoot::Default().folder();
    engine::ContentRoot::SetDefault(folder.Path());
    engine::ClearAudioClipFiles();
    engine::Audio::Reset();
    std::filesystem::create_directories(folder / "audio");
    TempFolder::WriteFile(folder / "audio/good.wav", TinyWav());
    TempFolder::WriteFile(folder / "audio/broken.wav", "this is no sound at all");
    // audio/missing.wav is named here but not written above, which makes it the missing case.
    TempFolder::WriteFile(folder / "speaker.json", R"({"objects": [{"name": "Speaker", "components": {
        "AudioJsonTestSpeaker": {"good": {"clip": "audio/good.wav", "volume": 0.5, "pitchVariation": 0.1},
                                 "broken": {"clip": "audio/broken.wav"},
                                 "missing": {"clip": "audio/missing.wav"}}}}]})");
  }
  void TearDown() override {
    engine::ClearAudioClipFiles();
    engine::Audio::Reset();
    // TearDown runs before the fixture's members are destroyed, so the default root stops naming
    // the temporary folder while that object still exists.
    engine::ContentRoot::SetDefault(_previous);
  }

  TempFolder folder;
  std::filesystem::path _previous;
};

TEST_F(AudioJsonTest, AMissingOrBrokenClipIsNamedOnceAndTheSceneRunsOnSilently) {
  engine::Log::Capture log;
  engine::Scene scene;
  const engine::LoadResult first = engine::SceneFile::Load(scene, "speaker.json");
  ASSERT_TRUE(first.ok()) << first.errors.front();
  const engine::LoadResult second = engine::SceneFile::Load(scene, "speaker.json");  // the clips are shared
  ASSERT_TRUE(second.ok());

  // Two loads with two bad clips each would give four entries if each load reported them; two
  // entries mean one report per clip.
  ASSERT_EQ(log.Entries().size(), 2u) << log.Text();
  EXPECT_EQ(log.Entries()[0].text,
            "audio: audio/broken.wav: not a WAV file (no RIFF/WAVE header); it plays as silence");
  EXPECT_EQ(log.Entries()[1].text,
            "audio: audio/missing.wav: no such file in the content folder; it plays as silence");

  const Speaker* a = first.roots[0]->GetComponent<Speaker>();
  const Speaker* b = second.roots[0]->GetComponent<Speaker>();
  // Both speakers must hold the same clip, not two equal ones, which shows that the second load
  // reused the first one's.
  EXPECT_EQ(a->good.clip, b->good.clip);
  EXPECT_EQ(a->good.clip->FrameCount(), 4);
  EXPECT_FLOAT_EQ(a->good.volume, 0.5f);
  // A clip that could not be read is still an object that knows its path, so code holding the
  // sound need not expect null.
  EXPECT_EQ(a->broken.clip->path, "audio/broken.wav");

  EXPECT_FALSE(engine::Audio::Play(a->missing).IsPlaying());
  EXPECT_FALSE(engine::Audio::Play(a->broken).IsPlaying());
  EXPECT_TRUE(engine::Audio::Play(a->good).IsPlaying());
  for (int i = 0; i < 10; ++i) scene.RunFrame(1.0f / 60.0f);
  // Three sounds were asked for, but just the good one counts as played, and running ten frames
  // adds nothing.
  EXPECT_EQ(engine::Audio::Recorded().size(), 1u);

  // The content checker, unlike the game, counts them as faults to fix.
  std::ostringstream report;
  EXPECT_EQ(engine::CheckContent(folder.Path(), report), 1);
  EXPECT_NE(report.str().find("audio/missing.wav: no such file in the content folder"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("audio/broken.wav: not a WAV file"), std::string::npos) << report.str();
}

TEST_F(AudioJsonTest, AClipFieldThatIsNoPathInsideTheContentIsAFaultOfTheFile) {
  // The clip text is raw JSON, so 42 arrives as a number and the second case carries its own
  // quotes. The second fault ends after the colon, which leaves the wording of the reason open.
  const struct {
    const char* clip;
    const char* fault;
  } cases[] = {
      {"42", "expected an audio clip: the path of a WAV file inside content/, or null; got 42"},
      {"\"../outside.wav\"", "audio clip \"../outside.wav\": "},
  };
  for (const auto& c : cases) {
    engine::Scene scene;
    // The first piece leaves four inner objects, the list and the outer object open; the tail
    // closes them in that order after the clip value.
    const std::string text =
        std::string(R"({"objects": [{"components": {"AudioJsonTestSpeaker": {"good": {"clip": )") + c.clip +
        "}}}}]}";
    const engine::LoadResult result = engine::SceneFile::LoadText(scene, "speaker.json", text);
    ASSERT_EQ(result.errors.size(), 1u) << c.clip;
    EXPECT_NE(result.errors[0].find("/objects/0/components/AudioJsonTestSpeaker/good/clip: " +
                                    std::string(c.fault)),
              std::string::npos)
        << result.errors[0];
  }
}

}  // namespace
