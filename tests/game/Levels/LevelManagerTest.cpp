// The level root record: what the objects of a level read from their nearest root, and how an
// instantiated level carries it.
#include <gtest/gtest.h>

#include "game/Levels/FinishController.h"
#include "game/Levels/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/spline/Spline.h"

using LevelType = LevelManager::LevelType;

// Shows that an object finds its level's settings by climbing to the nearest LevelManager above
// it. A template is filled with settings and references, instantiated, and read from a car inside
// the copy. The copy must carry the same values, but its references must lead to its own children.
// Roots with a default record and with none follow.
TEST(LevelManagerTest, ObjectsOfAnInstantiatedLevelReadTheirOwnRootsRecord) {
  engine::Scene scene;
  engine::GameObject& level = scene.CreateTemplate("Level");
  LevelManager& record = level.AddComponent<LevelManager>();
  record.levelType = LevelType::ColorFill;
  record.isCarDestroyed = true;
  engine::Spline& road = scene.CreateGameObject("Road", &level.transform()).AddComponent<engine::Spline>();
  // This points at the template's road; Instantiate has to redirect it, or the copy would follow a
  // spline outside itself.
  record.splineList.push_back(&road);
  record.finishController =
      &scene.CreateGameObject("Finish", &level.transform()).AddComponent<FinishController>();
  // The car hangs two levels below the root, so the search has to pass Lots, which has no record.
  engine::GameObject& lots = scene.CreateGameObject("Lots", &level.transform());
  scene.CreateGameObject("Car", &lots.transform());

  engine::GameObject& copy = scene.Instantiate(level);
  const engine::Transform* copiedLots = copy.transform().Find("Lots");
  ASSERT_NE(copiedLots, nullptr);
  ASSERT_NE(copiedLots->Find("Car"), nullptr);
  const LevelManager* read = copiedLots->Find("Car")->gameObject().GetComponentInParent<LevelManager>();
  ASSERT_EQ(read, copy.GetComponent<LevelManager>());
  EXPECT_EQ(read->levelType, LevelType::ColorFill);
  EXPECT_TRUE(read->isCarDestroyed);
  ASSERT_EQ(read->splineList.size(), 1u);
  // Compared by address, since a reference still held to the template's road would show equal
  // data.
  EXPECT_EQ(read->splineList[0].Get(),
            copy.transform().Find("Road")->gameObject().GetComponent<engine::Spline>());
  EXPECT_EQ(read->finishController.Get(),
            copy.transform().Find("Finish")->gameObject().GetComponent<FinishController>());

  // The same kind of child under a plain root, and under a root that carries no record.
  engine::GameObject& plain = scene.CreateGameObject("Plain");
  plain.AddComponent<LevelManager>();
  engine::GameObject& plainCar = scene.CreateGameObject("Car", &plain.transform());
  EXPECT_EQ(plainCar.GetComponentInParent<LevelManager>()->levelType, LevelType::Default);
  EXPECT_FALSE(plainCar.GetComponentInParent<LevelManager>()->isCarDestroyed);
  engine::GameObject& bare = scene.CreateGameObject("Bare");
  // Without a record on the way up the search ends in null, which a caller has to expect.
  EXPECT_EQ(scene.CreateGameObject("Car", &bare.transform()).GetComponentInParent<LevelManager>(), nullptr);

  // Level files name the kinds.
  EXPECT_EQ(engine::EnumFromString<LevelType>("ColorMix"), LevelType::ColorMix);
  EXPECT_EQ(engine::EnumToString(LevelType::ColorFill), "ColorFill");
}
