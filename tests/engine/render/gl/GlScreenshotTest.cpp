// The renderer through SDL's offscreen driver: the demo scene drawn for real, then read back
// and checked for what must be on screen. CI machines have the driver (DESIGN §4); a machine
// without it fails these tests with the reason instead of skipping them.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/RenderDemo.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct Pixels {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  /// The pixel at (x, y) with y up from the bottom, as the engine's screen points are.
  Rgba At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const uint8_t* p =
        &rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    return Rgba(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  }
};

bool Near(const Rgba& a, const Rgba& b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Rgba& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class GlScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override {
    Screen::Set(540, 960, 160.0f);
    Input::Reset();
  }
  /// Renders `frames` of the demo; fails the test with the driver's complaint when it cannot.
  void RenderDemoFrames(Scene& scene, RenderDemo& demo, int frames, Pixels& out) {
    demo = BuildRenderDemo(scene);
    Log::Capture log;
    const bool ok = RenderOffscreen(scene, frames, WindowOptions{}, out.rgba, out.width, out.height);
    std::string reasons;
    for (const LogEntry& e : log.Entries()) reasons += e.text + "\n";
    ASSERT_TRUE(ok)
        << "SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen, a GL context with no display) "
           "is needed for the renderer's tests:\n"
        << reasons;
  }
};

TEST_F(GlScreenshotTest, DemoShowsItsBackgroundButtonLabelRopeAndRadialFill) {
  Scene scene;
  RenderDemo demo;
  Pixels px;
  RenderDemoFrames(scene, demo, 30, px);
  if (HasFatalFailure()) return;
  ASSERT_EQ(px.width, 540);
  ASSERT_EQ(px.height, 960);

  // Not blank: a lit scene has many distinct colours.
  std::unordered_set<uint32_t> colours;
  for (size_t i = 0; i < px.rgba.size(); i += 4)
    colours.insert(uint32_t(px.rgba[i]) << 16 | uint32_t(px.rgba[i + 1]) << 8 | px.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u);

  // The camera's clear colour in the top-left corner, above the far edge of the ground.
  EXPECT_TRUE(Near(px.At(3.0f, 956.0f), demo.background, 2.0f / 255.0f)) << Describe(px.At(3.0f, 956.0f));

  // The button's colour inside the button, beside its label.
  const std::array<Vec3, 4> button = demo.button->rectTransform()->GetWorldCorners();
  const Vec2 buttonLeft(button[0].x + 0.12f * (button[3].x - button[0].x),
                        0.5f * (button[0].y + button[1].y));
  EXPECT_TRUE(Near(px.At(buttonLeft.x, buttonLeft.y), demo.buttonColor, 2.0f / 255.0f))
      << Describe(px.At(buttonLeft.x, buttonLeft.y));
  // Its corners are rounded: the very corner shows what lies under the button, not its colour.
  EXPECT_FALSE(Near(px.At(button[0].x + 1.0f, button[0].y + 1.0f), demo.buttonColor, 0.1f));

  // "LEVEL 7": white glyph pixels on the dark panel, inside the label's rectangle only.
  const std::array<Vec3, 4> label = demo.levelLabel->rectTransform()->GetWorldCorners();
  int white = 0, total = 0;
  for (float y = label[0].y; y < label[1].y; y += 1.0f)
    for (float x = label[0].x; x < label[3].x; x += 1.0f) {
      const Rgba c = px.At(x, y);
      ++total;
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
  EXPECT_GT(white, total / 50) << white << " white pixels of " << total;
  EXPECT_LT(white, total / 2);

  // The rope: its red along the middle of its path, where it hangs, on screen.
  const Camera& camera = *demo.camera;
  const std::vector<Vec3>& path = demo.rope->positions();
  ASSERT_GE(path.size(), 10u);
  int red = 0, checked = 0;
  for (size_t i = 3; i + 3 < path.size(); ++i) {
    const Vec3 s = camera.WorldToScreenPoint(path[i]);
    const Rgba c = px.At(s.x, s.y);
    ++checked;
    if (c.r > 0.5f && c.r > c.g + 0.25f && c.r > c.b + 0.25f) ++red;
  }
  EXPECT_GE(red, checked * 3 / 4) << red << " of " << checked << " rope points are red";
  // The rope hangs: its middle is below the straight line between its ends.
  EXPECT_LT(path[path.size() / 2].y, 0.5f * (path.front().y + path.back().y) - 0.05f);

  // The radial fill: 65% of the ring from the top, clockwise. A quarter round (the right side)
  // is filled; at 85% round (upper left) only the faint track shows.
  const std::array<Vec3, 4> ring = demo.radial->rectTransform()->GetWorldCorners();
  const Vec2 centre(0.5f * (ring[0].x + ring[2].x), 0.5f * (ring[0].y + ring[2].y));
  const float radius = 0.82f * 0.5f * (ring[2].x - ring[0].x);
  const Rgba orange = demo.radial->color;
  const auto onRing = [&](float fraction) {
    const float a = fraction * 2.0f * Math::Pi;
    return px.At(centre.x + radius * std::sin(a), centre.y + radius * std::cos(a));
  };
  EXPECT_TRUE(Near(onRing(0.25f), orange, 0.05f)) << Describe(onRing(0.25f));
  EXPECT_TRUE(Near(onRing(0.5f), orange, 0.05f)) << Describe(onRing(0.5f));
  EXPECT_FALSE(Near(onRing(0.85f), orange, 0.15f)) << Describe(onRing(0.85f));
}

TEST_F(GlScreenshotTest, TheSameSceneGivesTheSamePngBytes) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "chargelot-gl-test";
  std::filesystem::create_directories(dir);
  std::vector<std::string> bytes;
  for (int run = 0; run < 2; ++run) {
    Scene scene;
    BuildRenderDemo(scene);
    const std::string path = (dir / ("demo-" + std::to_string(run) + ".png")).string();
    Log::Capture log;
    const int result = TakeScreenshot(scene, 20, path);
    std::string reasons;
    for (const LogEntry& e : log.Entries()) reasons += e.text + "\n";
    ASSERT_EQ(result, 0) << "the screenshot needs SDL's offscreen video driver:\n" << reasons;
    std::ifstream file(path, std::ios::binary);
    bytes.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes[0].size(), 1000u);
  EXPECT_TRUE(bytes[0] == bytes[1]) << "two runs of the same scene wrote different PNG files";
  // The file is a PNG of the window's size.
  int w = 0, h = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes[0].data()),
                                           static_cast<int>(bytes[0].size()), &w, &h, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  stbi_image_free(decoded);
}

// Layering: overlay canvases above the world and above every world canvas, whatever the order
// the canvases came in; world canvases inside the world's depth, a nearer label over a farther
// one and a mesh in front over both.
TEST_F(GlScreenshotTest, OverlaysLieAboveWorldCanvasesAndWorldCanvasesTakePartInDepth) {
  Scene scene;
  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.backgroundColor = Rgba(0.0f, 0.0f, 0.0f, 1.0f);

  const Rgba blue(0.1f, 0.2f, 0.9f, 1.0f), red(0.9f, 0.1f, 0.1f, 1.0f), green(0.1f, 0.8f, 0.2f, 1.0f);
  const auto image = [&](const char* name, Transform& parent, const Vec2& position, const Vec2& size,
                         const Rgba& colour) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    go.AddComponent<Image>().color = colour;
  };
  // The overlay first: a card in the middle of the screen.
  GameObject& overlayObject = scene.CreateGameObject("Cards");
  overlayObject.AddComponent<RectTransform>();
  overlayObject.AddComponent<Canvas>();
  image("Card", overlayObject.transform(), Vec2(0.0f, 0.0f), Vec2(120.0f, 120.0f), blue);
  // Then two world labels with no event camera (as a level's labels are): the far one enabled
  // last, the near one half over it.
  const auto worldCanvas = [&](const char* name, float z) -> Transform& {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetPosition(Vec3(0.0f, 0.0f, z));
    go.transform().SetLocalScale(Vec3(0.01f));
    go.AddComponent<RectTransform>().SetSizeDelta(Vec2(100.0f));
    go.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    return go.transform();
  };
  Transform& nearLabel = worldCanvas("Near label", 0.0f);
  image("Near badge", nearLabel, Vec2(-80.0f, 0.0f), Vec2(200.0f, 100.0f), red);
  Transform& farLabel = worldCanvas("Far label", 2.0f);
  image("Far badge", farLabel, Vec2(0.0f, -80.0f), Vec2(400.0f, 200.0f), green);
  // A box in front of the near label's left end.
  GameObject& box = scene.CreateGameObject("Box");
  box.transform().SetPosition(Vec3(-1.2f, 0.3f, -1.0f));
  MeshFilter& filter = box.AddComponent<MeshFilter>();
  filter.shape = MeshShape::Box;
  filter.size = Vec3(0.3f);
  auto unlit = std::make_shared<Material>("Unlit");
  unlit->SetColor(Rgba(1.0f, 1.0f, 1.0f, 1.0f));
  box.AddComponent<MeshRenderer>().SetSharedMaterial(unlit);

  // At every step of the quality ladder: the world canvases still take part in the scene's
  // depth at a lower resolution, and the overlay, drawn at the window's own, keeps a sharp edge.
  for (int step = 0; step < RenderQuality::kSteps; ++step) {
    const RenderQuality& q = RenderQuality::Ladder()[static_cast<size_t>(step)];
    SCOPED_TRACE(q.Describe());
    WindowOptions options;
    options.msaaSamples = q.msaaSamples;
    options.shadowMapSize = q.shadowMapSize;
    options.resolutionScale = q.resolutionScale;
    Pixels px;
    Log::Capture log;
    ASSERT_TRUE(RenderOffscreen(scene, 2, options, px.rgba, px.width, px.height))
        << "needs SDL's offscreen video driver";
    const auto screen = [&](const Vec3& world) { return camera.WorldToScreenPoint(world); };
    const Vec3 middle = screen(Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(px.At(middle.x, middle.y), blue, 0.02f))
        << "the card: " << Describe(px.At(middle.x, middle.y));
    const Vec3 overlap = screen(Vec3(-1.2f, -0.2f, 0.0f));  // near badge over the far one
    EXPECT_TRUE(Near(px.At(overlap.x, overlap.y), red, 0.02f)) << Describe(px.At(overlap.x, overlap.y));
    const Vec3 farOnly = screen(Vec3(1.2f, -1.2f, 2.0f));
    EXPECT_TRUE(Near(px.At(farOnly.x, farOnly.y), green, 0.02f)) << Describe(px.At(farOnly.x, farOnly.y));
    const Vec3 boxFront = screen(Vec3(-1.2f, 0.3f, -1.15f));
    EXPECT_TRUE(Near(px.At(boxFront.x, boxFront.y), Rgba(1.0f, 1.0f, 1.0f, 1.0f), 0.02f))
        << "the box in front of the labels: " << Describe(px.At(boxFront.x, boxFront.y));
    // The card's left edge (120 points wide, over the red badge) falls between two pixels: the
    // one inside is the card's, the one outside the badge's, with nothing of the other in it.
    const float edge = std::round(middle.x) - 60.0f;
    EXPECT_TRUE(Near(px.At(edge + 0.5f, middle.y), blue, 0.02f)) << Describe(px.At(edge + 0.5f, middle.y));
    EXPECT_TRUE(Near(px.At(edge - 0.5f, middle.y), red, 0.02f)) << Describe(px.At(edge - 0.5f, middle.y));
  }
}

}  // namespace
}  // namespace engine
