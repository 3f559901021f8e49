/*
 * Checks the shader globals, values kept by name outside any scene, and the "_Time" vector the
 * render system keeps in them. A small component records what a script reads in its hooks while
 * the scene runs frames of uneven length. Because the globals are shared, each test clears them
 * before it starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// Reads the global "_Time" from the hooks a game script would use.
class TimeReader : public Component {
 public:
  std::vector<Vec4> seenInStart;
  std::vector<Vec4> seenInUpdate;
  std::vector<double> secondsInUpdate;

 protected:
  void Start() override { seenInStart.push_back(Shader::GetGlobalVector("_Time")); }
  void Update() override {
    // Both values are taken in one call, so entry i of the two vectors belongs to the same frame.
    seenInUpdate.push_back(Shader::GetGlobalVector("_Time"));
    secondsInUpdate.push_back(Time::Seconds());
  }
};

// For 0.1 seconds this gives (0.005, 0.1, 0.2, 0.3). Narrowing to float comes first, as the
// results are compared exactly.
Vec4 Expected(double seconds) {
  const auto t = static_cast<float>(seconds);
  return Vec4(t / 20.0f, t, 2.0f * t, 3.0f * t);
}

}  // namespace

TEST(ShaderGlobals, MissingReadsZeroAndKindsShareValues) {
  Shader::ClearGlobals();
  EXPECT_EQ(Shader::GetGlobalVector("_Wind"), Vec4(0.0f));
  EXPECT_EQ(Shader::GetGlobalFloat("_Wind"), 0.0f);
  Shader::SetGlobalColor("_Wind", Rgba(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(Shader::GetGlobalVector("_Wind"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  // Written through the ID and read back by name: both lead to the same value.
  Shader::SetGlobalFloat(Shader::PropertyToID("_Gust"), 2.5f);
  EXPECT_EQ(Shader::GetGlobalFloat("_Gust"), 2.5f);
  Shader::ClearGlobals();
  EXPECT_EQ(Shader::GetGlobalFloat("_Gust"), 0.0f);
}

TEST(ShaderGlobals, TimeHoldsThisFramesScaledSecondsInEveryHook) {
  Shader::ClearGlobals();
  Scene scene;
  RenderSystem::Install(scene);
  EXPECT_EQ(Shader::GetGlobalVector("_Time"), Expected(0.0));  // written when the system is made
  TimeReader& reader = scene.CreateGameObject("reader").AddComponent<TimeReader>();

  // Uneven frames and a change of time scale: "_Time" follows scaled time, frame by frame.
  const float frames[] = {0.1f, 0.25f, 0.05f, 0.2f};
  for (size_t i = 0; i < std::size(frames); ++i) {
    // Set before the third frame runs, so that frame is already halved.
    if (i == 2) Time::SetTimeScale(0.5f);
    scene.RunFrame(frames[i]);
  }
  ASSERT_EQ(reader.seenInStart.size(), 1u);
  ASSERT_EQ(reader.seenInUpdate.size(), std::size(frames));
  EXPECT_EQ(reader.seenInStart[0], Expected(0.1));
  double seconds = 0.0;
  for (size_t i = 0; i < std::size(frames); ++i) {
    // The sums are 0.1, 0.35, 0.375 and 0.475: the last two frames count half.
    seconds += static_cast<double>(frames[i]) * (i >= 2 ? 0.5 : 1.0);
    // The sum may round differently from the clock, hence the tolerance; the vector is checked
    // exactly against the recorded seconds.
    EXPECT_NEAR(reader.secondsInUpdate[i], seconds, 1e-6);
    EXPECT_EQ(reader.seenInUpdate[i], Expected(reader.secondsInUpdate[i])) << "frame " << i;
  }
  EXPECT_EQ(Shader::GetGlobalVector("_Time"), reader.seenInUpdate.back());  // between frames
  // The scale is static and would otherwise carry over into later tests.
  Time::SetTimeScale(1.0f);
}
