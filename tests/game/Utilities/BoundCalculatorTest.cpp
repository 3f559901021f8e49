/*
 * Measures drawn objects with BoundCalculator and checks the boxes and scales it gives back. Block
 * builds an object with a mesh box and a renderer, and ExpectBox compares centre and size axis by
 * axis. One test grows a car and its children step by step to see which renderers count; the other
 * asks for the scale that fits a mesh to a wanted footprint and counts the log entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Utilities/BoundCalculator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using engine::Vec3;

namespace {

// A box-shaped drawn object of `size` local units.
engine::GameObject& Block(engine::Scene& scene, const char* name, const Vec3& position, const Vec3& size,
                          engine::Transform* parent = nullptr) {
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  // Set as a world position after parenting, so a child's coordinates in the tests are scene
  // coordinates and not offsets from its parent.
  go.transform().SetPosition(position);
  go.AddComponent<engine::MeshFilter>().size = size;
  go.AddComponent<engine::MeshRenderer>();
  return go;
}

void ExpectBox(const engine::Bounds& b, const Vec3& center, const Vec3& size) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.center[i], center[i], 1e-5f) << "centre axis " << i;
    EXPECT_NEAR(b.size()[i], size[i], 1e-5f) << "size axis " << i;
  }
}

}  // namespace

TEST(BoundCalculatorTest, TheSingleFormCountsTheObjectsOwnRendererAndTheArrayFormDoesNot) {
  engine::Scene scene;
  engine::GameObject& car = Block(scene, "Car", Vec3(5.0f, 0.0f, 0.0f), Vec3(2.0f, 1.0f, 4.0f));
  const std::vector<engine::Ref<engine::GameObject>> cars{&car};
  ExpectBox(BoundCalculator::GetBounds(car), Vec3(5.0f, 0.0f, 0.0f), Vec3(2.0f, 1.0f, 4.0f));
  ExpectBox(BoundCalculator::GetBounds(cars), Vec3(0.0f), Vec3(0.0f));

  // A child far along z joins both; an inactive grandchild and a disabled renderer join neither.
  engine::GameObject& roofBox =
      Block(scene, "RoofBox", Vec3(5.0f, 0.0f, 10.0f), Vec3(1.0f), &car.transform());
  Block(scene, "Hidden", Vec3(100.0f), Vec3(1.0f), &roofBox.transform()).SetActive(false);
  Block(scene, "Off", Vec3(-100.0f), Vec3(1.0f), &car.transform())
      .GetComponent<engine::MeshRenderer>()
      ->SetEnabled(false);
  // Along z the car spans -2 to 2 and the roof box 9.5 to 10.5, so the joint box runs from -2 to
  // 10.5: size 12.5, centre 4.25.
  ExpectBox(BoundCalculator::GetBounds(car), Vec3(5.0f, 0.0f, 4.25f), Vec3(2.0f, 1.0f, 12.5f));
  ExpectBox(BoundCalculator::GetBounds(cars), Vec3(5.0f, 0.0f, 10.0f), Vec3(1.0f));

  // The object's own renderer counts whenever it has one, switched off or on an inactive object.
  car.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  ExpectBox(BoundCalculator::GetBounds(car), Vec3(5.0f, 0.0f, 4.25f), Vec3(2.0f, 1.0f, 12.5f));
  car.SetActive(false);
  // The inactive car takes its child out of the count with it, which leaves just the car's own
  // box.
  ExpectBox(BoundCalculator::GetBounds(car), Vec3(5.0f, 0.0f, 0.0f), Vec3(2.0f, 1.0f, 4.0f));
}

TEST(BoundCalculatorTest, SetUnitScaleFitsTheFootprintAndKeepsTheScaleOfAnAxisWithNoSize) {
  struct Case {
    Vec3 size;   // local box of the drawn mesh
    Vec3 scale;  // the object's local scale
    Vec3 wanted;
    Vec3 expected;
    bool warned;
  };
  // A wanted y of -1 makes the height take the scale found for z: 1 / 4 = 0.25 in the first case.
  // The current scale counts too: in the third, z is 8 in the world, so 2 * 1 / 8 = 0.25.
  const Case cases[] = {
      {{2.0f, 3.0f, 4.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}, {0.5f, 0.25f, 0.25f}, false},
      {{2.0f, 3.0f, 4.0f}, {1.0f, 1.0f, 1.0f}, {4.0f, 3.0f, 2.0f}, {2.0f, 3.0f, 0.5f}, false},
      // World box (0, 6, 8): x keeps its scale, the height follows the depth.
      {{0.0f, 3.0f, 4.0f}, {2.0f, 2.0f, 2.0f}, {1.0f, -1.0f, 1.0f}, {2.0f, 0.25f, 0.25f}, true},
      {{0.0f, 3.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, {1.0f, -1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, true},
  };
  engine::Log::SetEcho(false);
  for (const Case& c : cases) {
    engine::Scene scene;
    engine::GameObject& lot = Block(scene, "Lot", Vec3(1.0f, 2.0f, 3.0f), c.size);
    lot.transform().SetLocalScale(c.scale);
    engine::Log::Capture log;
    const Vec3 s = BoundCalculator::SetUnitScale(lot, c.wanted.x, c.wanted.y, c.wanted.z);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i], c.expected[i], 1e-6f) << "axis " << i;
    // One entry at most, even in the last case, where both x and z have no size.
    EXPECT_EQ(log.Entries().size(), c.warned ? 1u : 0u) << log.Text();
    EXPECT_EQ(lot.transform().localScale(), c.scale);  // computed, not applied
  }
  engine::Log::SetEcho(true);
}
