#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

TEST(SceneSmoke, CreatesAndDestroys) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("a");
  Ref<GameObject> ref(go);
  scene.Destroy(go);
  EXPECT_TRUE(ref);
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(ref);
}
