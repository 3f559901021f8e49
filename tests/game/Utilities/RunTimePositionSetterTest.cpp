/*
 * Checks that a marker copied from a template sits at its parent's origin when Instantiate
 * returns, and takes its authored local position during the next frame.
 */
#include <gtest/gtest.h>

#include "game/Utilities/RunTimePositionSetter.h"
#include "engine/core/Scene.h"

TEST(RunTimePositionSetterTest, SitsAtTheParentsOriginUntilItsFirstFrame) {
  engine::Scene scene;
  engine::GameObject& stage = scene.CreateTemplate("Stage");
  engine::GameObject& marker = scene.CreateGameObject("Finish", &stage.transform());
  marker.transform().SetLocalPosition(engine::Vec3(0.0f, 0.5f, 12.0f));
  marker.AddComponent<RunTimePositionSetter>();
  engine::GameObject& level = scene.CreateGameObject("Level");
  level.transform().SetPosition(engine::Vec3(4.0f, 0.0f, 0.0f));

  engine::GameObject& copy = scene.Instantiate(stage, &level.transform());
  const engine::Transform& finish = *copy.transform().GetChild(0);
  EXPECT_EQ(finish.localPosition(), engine::Vec3(0.0f));
  // With a zero local offset the world position is just the parent chain, so the marker shows at
  // Level's (4, 0, 0).
  EXPECT_EQ(finish.position(), engine::Vec3(4.0f, 0.0f, 0.0f));
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(finish.localPosition(), engine::Vec3(0.0f, 0.5f, 12.0f));
}
