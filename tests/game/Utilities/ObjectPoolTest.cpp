/*
 * Checks pools of game objects, particle effects and components against one fixture. MakePool
 * builds a pool with its copies already made under parent; the tests take copies out, send them
 * back by hand or by a timer, and watch the idle count and the active state. The timers run in
 * real time, so waits are counted in frames of 1/60 s whatever the time scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/UI/Money3D.h"
#include "game/Utilities/GenericPool.h"
#include "game/Utilities/ObjectPool.h"
#include "game/Utilities/ParticlePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using CoinPool = GenericPool<UI::Money3D>;
const bool kCoinPoolRegistered = engine::ComponentRegistry::Register<CoinPool>("GenericPool<Money3D>");

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() : parent(scene.CreateGameObject("Pooled").transform()) {
    coinTemplate.transform().SetLocalScale(engine::Vec3(3.0f));
    coinTemplate.AddComponent<UI::Money3D>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  /// A pool component built the way a loaded scene builds it: fields first, then Awake.
  template <class P, class T>
  P& MakePool(int size, T* original) {
    engine::GameObject& go = scene.CreateGameObject("Pool");
    // While the object is inactive Awake is held back, so the pool is not filled until
    // SetActive(true) below, when its size, template and parent are in place.
    go.SetActive(false);
    P& pool = go.AddComponent<P>();
    pool.poolSize = size;
    pool.poolObject = original;
    pool.poolParent = &parent;
    go.SetActive(true);
    return pool;
  }

  // Members are built in declaration order, and parent and coinTemplate both come from scene, so
  // scene has to stay first.
  engine::Scene scene;
  engine::Transform& parent;
  engine::GameObject& coinTemplate = scene.CreateTemplate("Coin");
};

}  // namespace

TEST_F(PoolTest, CopiesComeOutLastInFirstOutAtTheTemplateScaleAndAnEmptyPoolGrows) {
  ObjectPool& pool = MakePool<ObjectPool>(3, &coinTemplate);
  ASSERT_EQ(pool.IdleCount(), 3);
  ASSERT_EQ(parent.childCount(), 3);
  std::vector<engine::GameObject*> made;
  for (engine::Transform* child : parent.children()) {
    EXPECT_FALSE(child->gameObject().activeSelf());
    made.push_back(&child->gameObject());
  }

  // Counts down because the copy made last comes out first.
  for (int i = 2; i >= 0; --i) {
    engine::GameObject* copy = pool.GetObjectFromPool();
    EXPECT_EQ(copy, made[static_cast<size_t>(i)]);
    EXPECT_TRUE(copy->activeSelf());
  }
  EXPECT_EQ(pool.IdleCount(), 0);

  // A copy given back after being shrunk comes out again at the scale recorded at creation; a
  // new copy is exactly what the template makes now.
  made[1]->transform().SetLocalScale(engine::Vec3(0.5f));
  pool.SendToPool(*made[1], false);
  EXPECT_FALSE(made[1]->activeSelf());
  // Changed after the pool was filled, so the two sources can be told apart: the reused copy gets
  // the recorded 3, the newly made one the template's 7.
  coinTemplate.transform().SetLocalScale(engine::Vec3(7.0f));
  EXPECT_EQ(pool.GetObjectFromPool(), made[1]);
  EXPECT_EQ(made[1]->transform().localScale(), engine::Vec3(3.0f));
  engine::GameObject* grown = pool.GetObjectFromPool();
  EXPECT_EQ(parent.childCount(), 4);
  EXPECT_EQ(grown->transform().parent(), &parent);
  EXPECT_EQ(grown->transform().localScale(), engine::Vec3(7.0f));

  // Handed out under another parent, it keeps its world position; given back, it returns here.
  engine::Transform& elsewhere = scene.CreateGameObject("Elsewhere").transform();
  elsewhere.SetPosition(engine::Vec3(5.0f, 0.0f, 0.0f));
  pool.SendToPool(*grown, false);
  // The copy stood at the origin, so under a parent at x = 5 its world position must still be 0;
  // keeping the local one would put it at 5.
  engine::GameObject* moved = pool.GetObjectFromPool(elsewhere);
  EXPECT_EQ(moved, grown);
  EXPECT_EQ(moved->transform().parent(), &elsewhere);
  EXPECT_EQ(moved->transform().position(), engine::Vec3(0.0f));
  pool.SendToPool(*moved, false);
  EXPECT_EQ(moved->transform().parent(), &parent);
}

TEST_F(PoolTest, TimedReturnsRunInRealTimeWhileTheGameIsSlowed) {
  engine::GameObject& effectTemplate = scene.CreateTemplate("Sparks");
  engine::ParticleSystem& sparks = effectTemplate.AddComponent<engine::ParticleSystem>();
  sparks.playOnAwake = false;
  ObjectPool& objects = MakePool<ObjectPool>(1, &coinTemplate);
  ParticlePool& particles = MakePool<ParticlePool>(1, &sparks);
  CoinPool& components = MakePool<CoinPool>(1, coinTemplate.GetComponent<UI::Money3D>());
  Run(1);
  engine::Time::SetTimeScale(0.25f);

  engine::GameObject* object = objects.GetObjectFromPool(1.5f);
  UI::Money3D* component = components.GetObjectFromPool(1.5f);
  particles.PlayParticle(engine::Vec3(1.0f, 2.0f, 3.0f));
  ASSERT_NE(object, nullptr);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(particles.IdleCount(), 0);

  // 1.5 s is 90 frames, so after 89 the copies must still be out. Counted in game time at 0.25,
  // the wait would take 360 frames.
  Run(89);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_TRUE(component->gameObject().activeSelf());
  Run(1);  // 1.5 s of real time
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(component->gameObject().activeSelf());
  EXPECT_EQ(objects.IdleCount(), 1);
  EXPECT_EQ(components.IdleCount(), 1);

  // 90 frames have run since the effect began; 149 more make 239, one short of the 240 that 4 s
  // takes.
  Run(4 * 60 - 91);
  EXPECT_EQ(particles.IdleCount(), 0);
  Run(1);  // 4 s of real time
  EXPECT_EQ(particles.IdleCount(), 1);
  engine::ParticleSystem* effect = particles.GetObjectFromPool();
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(effect->transform().position(), engine::Vec3(1.0f, 2.0f, 3.0f));  // returned where it played
}
