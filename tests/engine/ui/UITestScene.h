#pragma once
// Helpers shared by the UI tests: a scene on a known screen and quick builders for UI objects.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace engine::test {

struct RectSpec {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};
};

inline RectTransform& AddRect(GameObject& go, const RectSpec& s) {
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors(s.anchorMin, s.anchorMax);
  rt.SetPivot(s.pivot);
  rt.SetSizeDelta(s.sizeDelta);
  rt.SetAnchoredPosition(s.anchoredPosition);
  return rt;
}

/// A UI object under `parent` with a RectTransform laid out as `spec`.
inline GameObject& MakeUIObject(Scene& scene, const char* name, Transform& parent, const RectSpec& spec) {
  GameObject& go = scene.CreateGameObject(name, &parent);
  AddRect(go, spec);
  return go;
}

inline Canvas& MakeCanvas(Scene& scene, const char* name, int sortingOrder = 0) {
  GameObject& go = scene.CreateGameObject(name);
  go.AddComponent<RectTransform>();
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

/// Pixel rectangle (min, max) spanned by a RectTransform's world corners on an overlay canvas.
inline void ExpectPixelRect(const RectTransform& rt, float xMin, float yMin, float xMax, float yMax,
                            float tolerance = 1e-3f) {
  const std::array<Vec3, 4> c = rt.GetWorldCorners();
  EXPECT_NEAR(c[0].x, xMin, tolerance);
  EXPECT_NEAR(c[0].y, yMin, tolerance);
  EXPECT_NEAR(c[2].x, xMax, tolerance);
  EXPECT_NEAR(c[2].y, yMax, tolerance);
}

/// A scene on a 540 x 960 screen, restored for the next test.
class UITest : public ::testing::Test {
 protected:
  UITest() { Screen::Set(540, 960, 160.0f); }
  ~UITest() override { Screen::Set(540, 960, 160.0f); }
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  UIEventSystem& ui() { return scene.System<UIEventSystem>(); }

  Scene scene;
};

}  // namespace engine::test
