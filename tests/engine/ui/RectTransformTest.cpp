#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SafeArea.h"

using namespace engine;
using namespace engine::test;

namespace {

struct LayoutCase {
  const char* name;
  RectSpec spec;
  bool underCentrePanel;  // parented to the "centre" panel instead of the canvas
  float pixelsA[4];       // xMin, yMin, xMax, yMax on 540 x 960 (0.5 px per unit, 1080 x 1920 units)
  float pixelsB[4];       // the same on 1440 x 1920 (4/3 px per unit, 1080 x 1440 units)
};

const RectSpec kCentrePanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 0.0f}, {300.0f, 200.0f}};

const LayoutCase kLayoutCases[] = {
    {"stretch full",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     false,
     {0, 0, 540, 960},
     {0, 0, 1440, 1920}},
    {"stretch inset",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}},
     false,
     {25, 25, 515, 935},
     {66.6667f, 66.6667f, 1373.3333f, 1853.3333f}},
    {"top-left corner",
     {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}},
     false,
     {10, 895, 110, 945},
     {26.6667f, 1746.6667f, 293.3333f, 1880}},
    {"centre", kCentrePanel, false, {200, 430, 350, 530}, {533.3333f, 826.6667f, 933.3333f, 1093.3333f}},
    {"bottom bar",
     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 150}},
     false,
     {0, 20, 540, 95},
     {0, 53.3333f, 1440, 253.3333f}},
    {"lower half of the centre panel",
     {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     true,
     {200, 430, 350, 480},
     {533.3333f, 826.6667f, 933.3333f, 960}},
};

}  // namespace

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, AnchorsAndPivotLayOutUnderTwoScreenSizes) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.referenceResolution = Vec2(1080.0f, 1920.0f);
  scaler.matchWidthOrHeight = 0.0f;
  GameObject& centre = MakeUIObject(scene, "centre panel", canvas.transform(), kCentrePanel);
  std::vector<RectTransform*> rects;
  for (const LayoutCase& c : kLayoutCases) {
    Transform& parent = c.underCentrePanel ? centre.transform() : canvas.transform();
    rects.push_back(MakeUIObject(scene, c.name, parent, c.spec).GetComponent<RectTransform>());
  }

  Frame();
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(std::string(kLayoutCases[i].name) + " on 540 x 960");
    const float* p = kLayoutCases[i].pixelsA;
    ExpectPixelRect(*rects[i], p[0], p[1], p[2], p[3]);
  }

  // The window is resized: anchored positions are kept, positions follow the new canvas size.
  Screen::Set(1440, 1920, 160.0f);
  Frame();
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(std::string(kLayoutCases[i].name) + " on 1440 x 1920");
    const float* p = kLayoutCases[i].pixelsB;
    ExpectPixelRect(*rects[i], p[0], p[1], p[2], p[3]);
    EXPECT_EQ(rects[i]->anchoredPosition(), kLayoutCases[i].spec.anchoredPosition);
  }
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrBoth) {
  struct Case {
    float match;
    int width, height;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 540, 960, 0.5f},   {0.0f, 1440, 1920, 4.0f / 3.0f}, {1.0f, 1440, 1920, 1.0f},
      {1.0f, 540, 1440, 0.75f}, {0.5f, 2160, 1920, 1.41421356f},
  };
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match);
    scaler.matchWidthOrHeight = c.match;
    Screen::Set(c.width, c.height, 160.0f);
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
    EXPECT_NEAR(canvas.rectTransform().rect().width * c.expected, static_cast<float>(c.width), 1e-2f);
  }
  // Expand keeps the whole reference on screen (the smaller ratio), Shrink fills the screen with
  // it (the larger): a portrait layout on a landscape window, a tall phone.
  struct ModeCase {
    CanvasScaler::ScreenMatchMode mode;
    int width, height;
    float expected;
  };
  const ModeCase modes[] = {
      {CanvasScaler::ScreenMatchMode::Expand, 1920, 1080, 0.5625f},
      {CanvasScaler::ScreenMatchMode::Expand, 1080, 2340, 1.0f},
      {CanvasScaler::ScreenMatchMode::Expand, 540, 960, 0.5f},
      {CanvasScaler::ScreenMatchMode::Shrink, 1920, 1080, 1920.0f / 1080.0f},
      {CanvasScaler::ScreenMatchMode::Shrink, 1080, 2340, 2340.0f / 1920.0f},
  };
  for (const ModeCase& c : modes) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    scaler.screenMatchMode = c.mode;
    Screen::Set(c.width, c.height, 160.0f);
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
}

TEST_F(RectTransformTest, SafeAreaFollowsTheInsetsAndNarrowsToItsColumn) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.referenceResolution = Vec2(1080.0f, 1920.0f);
  scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  GameObject& panel = MakeUIObject(scene, "Panel", canvas.transform(),
                                   {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)});
  GameObject& column = MakeUIObject(scene, "Column", panel.transform(),
                                    {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)});
  SafeArea& area = column.AddComponent<SafeArea>();
  area.maxAspect = 0.75f;
  GameObject& corner =
      MakeUIObject(scene, "Corner", column.transform(),
                   {Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(20.0f, -20.0f), Vec2(100.0f)});
  // A strip authored against the whole screen (the top 140 units, 70 down), laid out against
  // the safe area instead: the top of the column.
  GameObject& strip = MakeUIObject(
      scene, "Strip", panel.transform(),
      {Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -70.0f), Vec2(0.0f, 140.0f)});
  strip.AddComponent<SafeArea>().maxAspect = 0.75f;
  // A dim inside the column that reaches the screen's edges anyway.
  GameObject& dim = MakeUIObject(scene, "Dim", column.transform(),
                                 {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f)});
  dim.AddComponent<SafeArea>().fullScreen = true;
  struct Case {
    int width, height;
    float insets[4];  // left, bottom, right, top
    float column[4];  // expected pixels: xMin, yMin, xMax, yMax
  };
  const Case cases[] = {
      {540, 960, {0, 0, 0, 0}, {0, 0, 540, 960}},             // a phone: the whole screen
      {1920, 1080, {0, 0, 0, 0}, {555, 0, 1365, 1080}},       // a desktop: a 3:4 column in the middle
      {1080, 2340, {0, 60, 0, 140}, {0, 60, 1080, 2200}},     // a notch and a home bar
      {2340, 1080, {140, 0, 140, 40}, {780, 0, 1560, 1040}},  // a landscape phone: insets, then the column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::Set(c.width, c.height, 160.0f);
    Screen::SetSafeAreaInsets(c.insets[0], c.insets[1], c.insets[2], c.insets[3]);
    Frame();
    ExpectPixelRect(*column.GetComponent<RectTransform>(), c.column[0], c.column[1], c.column[2], c.column[3],
                    0.5f);
    // A child anchored to the column's top-left corner stays 20 canvas units in from it.
    const float s = canvas.scaleFactor();
    ExpectPixelRect(*corner.GetComponent<RectTransform>(), c.column[0] + 20.0f * s, c.column[3] - 120.0f * s,
                    c.column[0] + 120.0f * s, c.column[3] - 20.0f * s, 0.5f);
    ExpectPixelRect(*strip.GetComponent<RectTransform>(), c.column[0], c.column[3] - 210.0f * s, c.column[2],
                    c.column[3] - 70.0f * s, 0.5f);
    ExpectPixelRect(*dim.GetComponent<RectTransform>(), 0.0f, 0.0f, static_cast<float>(c.width),
                    static_cast<float>(c.height), 0.5f);
  }
  Screen::SetSafeAreaInsets(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(RectTransformTest, DirectTransformMovesBecomeTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  RectTransform& rt =
      *MakeUIObject(scene, "coin", canvas.transform(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {40, 40}})
           .GetComponent<RectTransform>();
  Frame();
  EXPECT_EQ(rt.transform().localPosition(), Vec3(270.0f - 50.0f, 480.0f - 50.0f, 0.0f));

  // A tween (or a hand cursor) moves the Transform itself; layout passes keep the move.
  rt.transform().SetLocalPosition(Vec3(10.0f, 20.0f, 5.0f));
  Frame();
  EXPECT_EQ(rt.anchoredPosition(), Vec2(10.0f - 270.0f, 20.0f - 480.0f));
  EXPECT_EQ(rt.transform().localPosition(), Vec3(10.0f, 20.0f, 5.0f));

  // Moving by anchored position leaves z alone.
  rt.SetAnchoredPosition(Vec2(0.0f, 0.0f));
  EXPECT_EQ(rt.transform().localPosition(), Vec3(270.0f, 480.0f, 5.0f));
}

TEST_F(RectTransformTest, AWorldCanvasStaysWhereItsTransformPutsIt) {
  // A label standing in the level: canvas, rectangle and text on one object, placed by the Transform.
  GameObject& go = scene.CreateGameObject("label");
  go.transform().SetLocalPosition(Vec3(1.5f, 0.95f, -2.0f));
  RectTransform& rt = go.AddComponent<RectTransform>();
  go.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  Frame();
  EXPECT_EQ(go.transform().localPosition(), Vec3(1.5f, 0.95f, -2.0f));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(1.5f, 0.95f));
  rt.SetAnchoredPosition(Vec2(0.0f, 2.0f));
  Frame();
  EXPECT_EQ(go.transform().localPosition(), Vec3(0.0f, 2.0f, -2.0f));
}

TEST_F(RectTransformTest, ParentResizeMovesChildrenAtOnce) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  GameObject& panel = MakeUIObject(scene, "panel", canvas.transform(),
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}});
  RectTransform& child =
      *MakeUIObject(scene, "badge", panel.transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}})
           .GetComponent<RectTransform>();
  EXPECT_EQ(child.RectInParentSpace(), Rect(180.0f, 80.0f, 20.0f, 20.0f));
  panel.GetComponent<RectTransform>()->SetSizeDelta(Vec2(400.0f, 300.0f));
  EXPECT_EQ(child.RectInParentSpace(), Rect(380.0f, 280.0f, 20.0f, 20.0f));
  EXPECT_EQ(child.transform().localPosition(), Vec3(400.0f, 300.0f, 0.0f));
}

// The layout pass is skipped when nothing it depends on changed; each of these changes it
// depends on still re-places what lies below at the next pass.
TEST_F(RectTransformTest, LayoutFollowsMovesBetweenParentsCanvasesSwitchedOffAndTheScaler) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.referenceResolution = Vec2(540.0f, 960.0f);  // one unit a pixel at first
  GameObject& left = MakeUIObject(scene, "left", canvas.transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}});
  GameObject& right = MakeUIObject(scene, "right", canvas.transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}});
  GameObject& badge = MakeUIObject(scene, "badge", left.transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
  // A canvas nested in the first: only a grouping while the outer one is on.
  GameObject& inner = MakeUIObject(scene, "inner", left.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  inner.AddComponent<Canvas>();
  Frame();
  ExpectPixelRect(*badge.GetComponent<RectTransform>(), 190, 90, 200, 100);
  ExpectPixelRect(*inner.GetComponent<RectTransform>(), 0, 0, 200, 100);

  // Moved to another parent, local values kept: the next pass anchors it in the new parent.
  badge.transform().SetParent(&right.transform(), false);
  Frame();
  ExpectPixelRect(*badge.GetComponent<RectTransform>(), 530, 950, 540, 960);

  // The outer canvas switched off: the nested one becomes a root and spans the screen.
  canvas.SetEnabled(false);
  Frame();
  ExpectPixelRect(*inner.GetComponent<RectTransform>(), 0, 0, 540, 960);
  canvas.SetEnabled(true);

  // The scaler's reference changed in place: two pixels a unit, the layout follows at the next pass.
  scaler.referenceResolution = Vec2(270.0f, 480.0f);
  Frame();
  ExpectPixelRect(*right.GetComponent<RectTransform>(), 340, 860, 540, 960);
  ExpectPixelRect(*badge.GetComponent<RectTransform>(), 520, 940, 540, 960);
}

TEST_F(RectTransformTest, ScreenAndLocalPointsRoundTripOnOverlayAndCameraCanvases) {
  // Overlay: a rotated, scaled panel.
  Canvas& overlay = MakeCanvas(scene, "Overlay");
  RectTransform& panel = *MakeUIObject(scene, "panel", overlay.transform(),
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}})
                              .GetComponent<RectTransform>();
  panel.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
  panel.transform().SetLocalScale(Vec3(2.0f, 0.5f, 1.0f));

  // Camera: the canvas stands 10 units in front of a perspective camera at (0, 1, -10).
  GameObject& cameraObject = scene.CreateGameObject("camera");
  cameraObject.transform().SetPosition(Vec3(0.0f, 1.0f, -10.0f));
  cameraObject.transform().SetEulerAngles(Vec3(10.0f, 20.0f, 0.0f));
  Canvas& cameraCanvas = MakeCanvas(scene, "CameraCanvas");
  cameraCanvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  cameraCanvas.worldCamera.transform = cameraObject.transform();
  cameraCanvas.worldCamera.fieldOfView = 50.0f;
  cameraCanvas.planeDistance = 10.0f;
  RectTransform& camPanel = *MakeUIObject(scene, "camPanel", cameraCanvas.transform(),
                                          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}})
                                 .GetComponent<RectTransform>();
  Frame();

  struct Case {
    const char* name;
    const RectTransform* rect;
    const CanvasCamera* camera;
  };
  const Case cases[] = {{"overlay", &panel, overlay.eventCamera()},
                        {"camera", &camPanel, cameraCanvas.eventCamera()}};
  ASSERT_EQ(overlay.eventCamera(), nullptr);
  ASSERT_NE(cameraCanvas.eventCamera(), nullptr);
  const Vec2 points[] = {{270.0f, 480.0f}, {10.0f, 900.0f}, {500.0f, 33.0f}};
  for (const Case& c : cases) {
    for (const Vec2& screen : points) {
      SCOPED_TRACE(std::string(c.name) + " " + ToString(screen.x) + "," + ToString(screen.y));
      Vec2 local(0.0f);
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*c.rect, screen, c.camera, local));
      const Vec3 world = c.rect->transform().TransformPoint(Vec3(local, 0.0f));
      const Vec2 back = RectTransformUtility::WorldToScreenPoint(c.camera, world);
      EXPECT_NEAR(back.x, screen.x, 1e-2f);
      EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
  }

  // Known points: the screen centre is the camera canvas's centre, and the overlay panel's pivot
  // sits at its anchored offset from the screen centre.
  Vec2 local(1.0f);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(camPanel, Vec2(270.0f, 480.0f),
                                                                       cameraCanvas.eventCamera(), local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, Vec2(300.0f, 440.0f), nullptr, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  // The camera canvas fills the view: its inset panel's corners land 20 units in from the edges.
  const std::array<Vec3, 4> corners = camPanel.GetWorldCorners();
  const Vec2 bottomLeft = RectTransformUtility::WorldToScreenPoint(cameraCanvas.eventCamera(), corners[0]);
  EXPECT_NEAR(bottomLeft.x, 20.0f, 1e-2f);
  EXPECT_NEAR(bottomLeft.y, 20.0f, 1e-2f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(camPanel, Vec2(21.0f, 21.0f),
                                                                 cameraCanvas.eventCamera()));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(camPanel, Vec2(19.0f, 21.0f),
                                                                  cameraCanvas.eventCamera()));
}

TEST_F(RectTransformTest, ARectangleScaledToNothingContainsNoPoint) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  RectTransform& grow = *MakeUIObject(scene, "grow", canvas.transform(),
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}})
                             .GetComponent<RectTransform>();
  Frame();
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(grow, Vec2(270.0f, 480.0f), nullptr));
  grow.transform().SetLocalScale(Vec3(0.0f));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(grow, Vec2(270.0f, 480.0f), nullptr));
}
