/*
 * Checks that a scrolling component moves the _MainTex offset of a material shared by two
 * renderers, and that its own count runs on while the renderer is off. The blocks of frames add
 * up, so each expectation depends on the blocks before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/Utilities/ScrollingUVs_Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

TEST(ScrollingUVs_LayersTest, ScrollsTheSharedMaterialAndKeepsCountingWhileTheRendererIsOff) {
  engine::Scene scene;
  auto water = std::make_shared<engine::Material>();
  engine::GameObject& river = scene.CreateGameObject("River");
  engine::MeshRenderer& renderer = river.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(water);
  ScrollingUVs_Layers& scroll = river.AddComponent<ScrollingUVs_Layers>();
  engine::GameObject& pond = scene.CreateGameObject("Pond");
  pond.AddComponent<engine::MeshRenderer>().SetSharedMaterial(water);

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(1.0f / 60.0f);
  };
  frames(30);
  // 30 frames of 1/60 s are 0.5 s, so the default speed is one unit a second along x and none
  // along y.
  EXPECT_NEAR(water->GetTextureOffset("_MainTex").x, 0.5f, 1e-5f);
  EXPECT_EQ(water->GetTextureOffset("_MainTex").y, 0.0f);

  renderer.SetEnabled(false);
  frames(30);
  EXPECT_NEAR(scroll.uvOffset.x, 1.0f, 1e-5f);
  EXPECT_NEAR(water->GetTextureOffset("_MainTex").x, 0.5f, 1e-5f);  // held while off

  renderer.SetEnabled(true);
  frames(60);
  // 120 frames make 2.0, the 30 with the renderer off included; an offset that had paused would
  // read 1.5.
  EXPECT_NEAR(water->GetTextureOffset("_MainTex").x, 2.0f, 1e-4f);  // no wrap at 1
}
