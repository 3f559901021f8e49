// Memory of scene objects reused as they come and go: blocks fit their objects, and a car built
// and destroyed again takes nothing more from the heap.
#include "engine/core/ObjectMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "tests/engine/support/HeapCounter.h"

using namespace engine;

namespace {

TEST(ObjectMemoryTest, BlocksAreAlignedDistinctAndReused) {
  struct Case {
    size_t size;
    size_t alignment;
  };
  // Includes sizes that are no multiple of their alignment, such as 40 at 64, where blocks packed
  // by size alone would be misaligned.
  const Case cases[] = {{1, 8}, {24, 16}, {40, 64}, {64, 64}, {200, 16}, {256, 64}, {4000, 16}, {9000, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<void*> blocks;
    // All 100 blocks are held at once, so an address handed out twice would make the set below
    // smaller.
    for (int i = 0; i < 100; ++i) {
      void* b = ObjectMemory::Allocate(c.size, c.alignment);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % c.alignment, 0u);
      blocks.push_back(b);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* b : blocks) ObjectMemory::Release(b, c.size, c.alignment);
    void* again = ObjectMemory::Allocate(c.size, c.alignment);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % c.alignment, 0u);
    ObjectMemory::Release(again, c.size, c.alignment);
  }
}

class Wheel final : public Component {
 public:
  int turns = 0;
  // Instantiate copies the fields named here.
  template <class V>
  void Reflect(V& v) {
    v("turns", turns);
  }
};
// Runs during static initialisation, before the tests start, so the type is known by the time a
// template is copied.
const bool kRegistered = ComponentRegistry::Register<Wheel>("ObjectMemoryTestWheel");

TEST(ObjectMemoryTest, ATemplateBuiltAndDestroyedAgainTakesNothingFromTheHeap) {
  ASSERT_TRUE(kRegistered);
  Scene scene;
  // The name is too long for a string's inline buffer, so the count below covers its storage as
  // well.
  GameObject& car = scene.CreateTemplate("Car with a long name past the short-string size");
  for (int i = 0; i < 4; ++i) {
    GameObject& wheel = scene.CreateGameObject("wheel", &car.transform());
    wheel.AddComponent<Wheel>();
  }
  auto buildAndDestroy = [&] {
    GameObject& copy = scene.Instantiate(car);
    scene.Destroy(copy);
    // Destroy takes effect at the end of a frame, so this frame has to run before the copy's
    // memory can serve the next one.
    scene.RunFrame(1.0f / 60.0f);
  };
  buildAndDestroy();  // the first copy grows the scene's lists and the pools
  buildAndDestroy();
  const size_t before = enginetest::HeapAllocations();
  // Ten rounds also catch a list that grows only now and then.
  for (int i = 0; i < 10; ++i) buildAndDestroy();
  EXPECT_EQ(enginetest::HeapAllocations() - before, 0u);
}

}  // namespace
