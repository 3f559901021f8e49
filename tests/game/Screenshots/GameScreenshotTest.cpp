// The game as a player sees it, rendered offscreen with the real renderer: the menu, a level in
// play with a cable plugged into a car, and the success screen. Each check reads what must be
// there from the scene itself (a button's own colour, where the rope hangs), not fixed pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/rope/Rope.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

struct Shot {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::array<int, 3> At(engine::Vec2 screen) const {  // screen: pixels, origin bottom-left
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

std::array<int, 3> Bytes(const engine::Rgba& c) {
  return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
          static_cast<int>(c.b * 255.0f + 0.5f)};
}

class GameScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    engine::ContentRoot::SetDefault(CHARGELOT_SOURCE_DIR "/content");
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  }
  void TearDown() override { engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto); }

  /// Loads the main scene, plays `steps` (scenario lines) before the first frame, renders a few
  /// more frames offscreen and keeps the last one. `inspect` runs on the live scene afterwards.
  Shot Render(const std::string& steps, const std::function<void(engine::Scene&)>& inspect = {}) {
    engine::Random::InitState(1);
    engine::Scene scene;
    const engine::LoadResult loaded = engine::SceneFile::Load(scene, "scenes/main.json");
    EXPECT_TRUE(loaded.ok());
    tools::Scenario scenario;
    std::string error;
    EXPECT_TRUE(tools::ParseScenario(steps, "shot", scenario, error)) << error;
    std::ostringstream log;
    bool played = false;
    Shot shot;
    engine::WindowOptions options;
    options.offscreen = true;
    const bool rendered =
        engine::RenderOffscreen(scene, 3, options, shot.rgba, shot.width, shot.height, [&](int frame) {
          if (frame == 0) played = tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, log);
          return true;
        });
    EXPECT_TRUE(rendered) << "SDL's offscreen driver with GL is needed for these tests";
    EXPECT_TRUE(played) << log.str();
    if (inspect) inspect(scene);
    if (const char* dir = std::getenv("CHARGELOT_SHOT_DIR")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      engine::PngWriter::Write(std::string(dir) + "/" + name + "-" + std::to_string(_shots++) + ".png",
                               shot.width, shot.height, shot.rgba);
    }
    return shot;
  }

  int _shots = 0;

  /// A point inside a UI element, just in from its left edge at mid-height (clear of a centred
  /// label), in screen pixels, and the colour the element is drawn with.
  static bool UiElement(engine::Scene& scene, const std::string& name, engine::Vec2& inside,
                        engine::Rgba& colour) {
    engine::GameObject* go = scene.Find(name);
    if (!go) return false;
    const auto* rect = go->GetComponent<engine::RectTransform>();
    const auto* graphic = go->GetComponent<engine::Graphic>();
    if (!rect || !graphic) return false;
    const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
    const engine::Vec2 low = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const engine::Vec2 high = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    inside = {low.x + 0.06f * (high.x - low.x), (low.y + high.y) * 0.5f};
    colour = graphic->EffectiveColor();
    return true;
  }
};

const char* const kToMenu =
    "reset-store\n"
    "wait-until state Menu timeout 5\n"
    "wait 1.5\n";  // the curtain has opened and the menu faded in

}  // namespace

TEST_F(GameScreenshotTest, TheMenuShowsTheStartButtonInItsOwnColour) {
  engine::Vec2 centre{0.0f};
  engine::Rgba colour;
  bool found = false;
  const Shot shot = Render(
      kToMenu, [&](engine::Scene& scene) { found = UiElement(scene, "TapToStartButton", centre, colour); });
  ASSERT_TRUE(found);
  EXPECT_LE(Distance(shot.At(centre), Bytes(colour)), 24)
      << "at " << centre.x << "," << centre.y << " want " << colour.r << "," << colour.g << "," << colour.b;
  // The screen is not one flat colour: the title, the board and the level behind it are drawn.
  EXPECT_GT(Distance(shot.At({10.0f, static_cast<float>(shot.height) / 2.0f}), Bytes(colour)), 24);
}

TEST_F(GameScreenshotTest, APluggedCableIsDrawnWhereTheRopeHangs) {
  const std::string play = std::string(kToMenu) +
                           "click TapToStartButton\n"
                           "wait-until parked \"Lot 1\" timeout 8\n";
  std::vector<engine::Vec2> ropePath;
  auto sampleRope = [&](engine::Scene& scene) {
    engine::GameObject* cable = scene.Find("Cable A1");
    engine::Camera* camera = engine::Camera::main();
    if (!cable || !camera) return;
    const auto* rope = cable->GetComponent<engine::Rope>();
    if (!rope) return;
    const auto& points = rope->positions();
    for (size_t i = points.size() / 3; i < points.size() * 2 / 3; ++i) {
      const engine::Vec3 p = camera->WorldToScreenPoint(points[i]);
      ropePath.emplace_back(p.x, p.y);
    }
  };
  const Shot before = Render(play);
  const Shot after =
      Render(play + "drag object \"Plug A1\" to object \"Lot 1 Socket\" over 0.5\nwait 1.0\n", sampleRope);
  ASSERT_FALSE(ropePath.empty()) << "level 1's cable or the main camera is missing";
  // Where the plugged cable now runs, the picture changed from the frame with the plug at home.
  int changed = 0;
  for (const engine::Vec2& p : ropePath) changed += Distance(before.At(p), after.At(p)) > 30 ? 1 : 0;
  EXPECT_GE(changed * 2, static_cast<int>(ropePath.size())) << changed << " of " << ropePath.size();
}

TEST_F(GameScreenshotTest, TheSuccessScreenShowsItsNextButton) {
  engine::Vec2 centre{0.0f};
  engine::Rgba colour;
  bool found = false;
  bool success = false;
  const Shot shot = Render(std::string(kToMenu) +
                               "click TapToStartButton\n"
                               "call GameplayController.FinishGameplay true 2\n"
                               "wait-until state FinishSuccess timeout 3\n"
                               "wait 1.0\n",
                           [&](engine::Scene& scene) {
                             found = UiElement(scene, "NextButton", centre, colour);
                             success =
                                 GameManager::Instance()->CurrentGameState() == GameState::FinishSuccess;
                           });
  ASSERT_TRUE(found);
  EXPECT_TRUE(success);
  EXPECT_LE(Distance(shot.At(centre), Bytes(colour)), 24);
}
