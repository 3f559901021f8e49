/*
 * Checks that tweens stop for good once the object or component they depend on is destroyed. One
 * test repeats the same setup for four ways of destroying the owner: run ten frames, destroy, then
 * run long enough for everything to have finished. Counters written by the callbacks show whether
 * anything ran after the destruction.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The default of 0 matches no frame, as frames count from 1, so the component does nothing until a
// test sets the field.
class Owner : public Component {
 public:
  int destroyOnFrame = 0;  // destroys its object from its own Update on this frame

 protected:
  void Update() override {
    if (Time::FrameCount() == destroyOnFrame) Destroy(gameObject());
  }
};

enum class Ending { DestroyObject, DestroyComponent, DestroyFromUpdate, DestroyImmediate };

}  // namespace

TEST(TweenLink, WorkLinkedToADestroyedOwnerOrTargetNeverRunsAgain) {
  for (const Ending ending : {Ending::DestroyObject, Ending::DestroyComponent, Ending::DestroyFromUpdate,
                              Ending::DestroyImmediate}) {
    Scene scene;
    GameObject& car = scene.CreateGameObject("car");
    GameObject& wheel = scene.CreateGameObject("wheel", &car.transform());
    Owner& owner = car.AddComponent<Owner>();
    int linkedCallbacks = 0;
    int calls = 0;
    int writes = 0;
    float meter = 0.0f;
    // Shared by the complete and kill callbacks, so one counter shows that neither of them fired.
    auto count = [&] { ++linkedCallbacks; };
    TweenHandle linked = Tween::Value(0.0f, 1.0f, 1.0f,
                                      [&](float v) {
                                        meter = v;
                                        ++writes;
                                      })
                             .SetLink(owner)
                             .OnComplete(count)
                             .OnKill(count);
    // Linked to the object, not to the component, so it must survive when just the component is
    // destroyed. It is due at frame 30, after the destruction.
    TweenHandle call = Tween::DelayedCall(0.5f, [&] { ++calls; }).SetLink(car);
    // The wheel's own tween: its target goes with the car, except when only the owner component does.
    TweenHandle spin =
        Tween::RotateLocal(wheel.transform(), Vec3(0.0f, 0.0f, 180.0f), 1.0f).OnUpdate([&] { ++writes; });
    // Ten frames run before the switch, so frame 11 is the first one after it. The other endings
    // also take place between frames 10 and 11.
    if (ending == Ending::DestroyFromUpdate) owner.destroyOnFrame = 11;
    for (int i = 0; i < 10; ++i) scene.RunFrame(kFrame);
    ASSERT_GT(writes, 0);
    const int writesBefore = writes;
    const float meterBefore = meter;
    switch (ending) {
      case Ending::DestroyObject:
        scene.Destroy(car);
        break;
      case Ending::DestroyComponent:
        scene.Destroy(owner);
        break;
      case Ending::DestroyFromUpdate:
        break;
      case Ending::DestroyImmediate:
        scene.DestroyImmediate(car);
        // Immediate destruction must end the tweens before another frame runs. The spin has no
        // link and ends because its target is gone.
        EXPECT_FALSE(linked.IsActive());
        EXPECT_FALSE(spin.IsActive());
        break;
    }
    scene.RunFrame(kFrame);  // the destroying frame: nothing linked to it advances any more
    EXPECT_FALSE(linked.IsActive());
    // With the frame above this makes 121, well beyond the 50 that the one-second tweens had left.
    for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(meter, meterBefore);
    EXPECT_EQ(linkedCallbacks, 0);
    if (ending == Ending::DestroyComponent) {
      // Only the owner component went: the object, its delayed call and its wheel live on.
      EXPECT_EQ(calls, 1);
      // The spin had run 10 of its 60 frames, so 50 updates remain. The linked tween writes to the
      // same counter, so even one further step of it would break this sum.
      EXPECT_EQ(writes, writesBefore + 50);
      EXPECT_LT(Math::Angle(wheel.transform().localRotation(), Math::Euler(0.0f, 0.0f, 180.0f)), 0.01f);
    } else {
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(writes, writesBefore);
      EXPECT_FALSE(call.IsActive());
      EXPECT_FALSE(spin.IsActive());
      EXPECT_EQ(scene.System<TweenManager>().ActiveCount(), 0);
    }
  }
}
