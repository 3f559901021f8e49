/*
 * Runs particle systems through whole scene frames of a sixtieth of a second and checks what they
 * emit, how the particles move and age, and when they end. A test makes an effect on an inactive
 * object, fills in its settings and then wakes it, so that play-on-awake starts with those
 * settings. Counts follow from frames times rate or from the burst times, and lifetimes are chosen
 * so that deaths do not blur them. The fixture remembers only the latest object made, which
 * matters where a test uses two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene with one particle system, stepped by whole frames as the game steps it.
class ParticleTest : public testing::Test {
 protected:
  // The defaults are chosen to be quiet: one cycle of a second, no steady emission, and fixed
  // lifetime and speed, so a test sees only the particles it asks for. Settings belong between
  // this call and Wake(). _object now points to the new object, and an earlier one must be kept by
  // the caller if it is still needed.
  ParticleSystem& Make(bool playOnAwake = true) {
    GameObject& go = _scene.CreateGameObject("effect");
    go.SetActive(false);  // authored first, woken after, as a loaded template would be
    ParticleSystem& p = go.AddComponent<ParticleSystem>();
    p.playOnAwake = playOnAwake;
    p.loop = false;
    p.duration = 1.0f;
    p.rateOverTime = 0.0f;
    p.startLifetime = {1.0f, 1.0f};
    p.startSpeed = {2.0f, 2.0f};
    _object = &go;
    return p;
  }
  void Wake() { _object->SetActive(true); }
  // Time passes only here, so a test can inspect the state between two calls without anything
  // moving.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) _scene.RunFrame(kFrame);
  }

  Scene _scene;
  GameObject* _object = nullptr;
};

}  // namespace

TEST_F(ParticleTest, BurstsEmitTheirCountWhenTheCycleReachesThem) {
  struct Case {
    const char* name;
    std::vector<ParticleSystem::Burst> bursts;
    int frames;
    int expected;
  };
  // A burst holds its time, count, number of cycles and the interval between them. 31 frames are
  // 0.517 s, just past the burst at 0.5. Three cycles 0.1 s apart fire at 0, 0.1 and 0.2 s, all
  // within 20 frames (0.333 s), and give 3 * 4 = 12.
  const Case cases[] = {
      {"one burst at the start", {{0.0f, 7, 1, 0.01f}}, 1, 7},
      {"a later burst, not yet", {{0.5f, 5, 1, 0.01f}}, 29, 0},  // 29 frames: 0.483 s
      {"a later burst, reached", {{0.5f, 5, 1, 0.01f}}, 31, 5},
      {"three cycles of a burst", {{0.0f, 4, 3, 0.1f}}, 20, 12},
      {"two bursts", {{0.0f, 2, 1, 0.01f}, {0.25f, 3, 1, 0.01f}}, 30, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& p = Make();
    p.bursts = c.bursts;
    Wake();
    Frames(c.frames);
    EXPECT_EQ(p.particleCount(), c.expected);
  }
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetimeAndTheSystemStops) {
  ParticleSystem& p = Make();
  p.bursts = {{0.0f, 10, 1, 0.01f}};
  // A range, not a fixed value: each particle's lifetime must fall between the two, so all have to
  // be alive just before 0.5 s and gone after 1 s.
  p.startLifetime = {0.5f, 1.0f};
  Wake();
  EXPECT_TRUE(p.isPlaying());
  Frames(1);
  ASSERT_EQ(p.particleCount(), 10);
  for (int i = 0; i < p.particleCount(); ++i) {
    EXPECT_GE(p.particles()[i].lifetime, 0.5f);
    EXPECT_LE(p.particles()[i].lifetime, 1.0f);
  }
  Frames(26);  // 0.45 s: nobody has lived half a second yet
  EXPECT_EQ(p.particleCount(), 10);
  Frames(40);  // 1.12 s
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());  // one cycle, no particles left
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, RateOverTimeEmitsSteadilyAndLoops) {
  ParticleSystem& p = Make();
  p.loop = true;
  p.duration = 0.5f;
  p.rateOverTime = 30.0f;
  // Longer than the two seconds played, so nothing dies and the count equals the number emitted:
  // 30 * 2 = 60, with one to spare for rounding at the frame steps.
  p.startLifetime = {10.0f, 10.0f};
  Wake();
  Frames(120);  // two seconds, four cycles
  EXPECT_NEAR(p.particleCount(), 60, 1);
  EXPECT_TRUE(p.isEmitting());
  EXPECT_LT(p.time(), 0.5f);
}

TEST_F(ParticleTest, StopPauseAndClear) {
  ParticleSystem& p = Make();
  p.loop = true;
  p.rateOverTime = 60.0f;
  // The whole test plays for less than a second, so no particle expires and a change in the count
  // can come only from emission or clearing.
  p.startLifetime = {5.0f, 5.0f};
  Wake();
  Frames(30);
  const int before = p.particleCount();
  ASSERT_GT(before, 20);

  p.Pause();
  // A copy, so it keeps the position from the moment of the pause while the particle itself can
  // move on.
  const Vec3 frozen = p.particles()[0].position;
  Frames(10);
  EXPECT_TRUE(p.isPaused());
  EXPECT_EQ(p.particleCount(), before);
  EXPECT_EQ(p.particles()[0].position, frozen);
  p.Play();  // resumes
  Frames(1);
  EXPECT_GT(p.particleCount(), before);
  EXPECT_NE(p.particles()[0].position, frozen);

  p.Stop();  // no more emission; the live particles play on
  const int stopped = p.particleCount();
  Frames(10);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  EXPECT_EQ(p.particleCount(), stopped);
  EXPECT_TRUE(p.IsAlive());

  p.Play();
  Frames(5);
  EXPECT_GT(p.particleCount(), stopped);
  // Stopping with true also removes the live particles at once, before another frame runs.
  p.Stop(true);
  EXPECT_EQ(p.particleCount(), 0);
  Frames(5);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, NeverGrowsPastMaxParticles) {
  ParticleSystem& p = Make();
  p.maxParticles = 25;
  p.loop = true;
  p.rateOverTime = 1000.0f;
  // The burst alone asks for four times the limit, and the rate keeps pushing afterwards. With
  // lifetimes of 3 s no slot becomes free, so the count must stay at 25.
  p.bursts = {{0.0f, 100, 1, 0.01f}};
  p.startLifetime = {3.0f, 3.0f};
  Wake();
  Frames(1);
  EXPECT_EQ(p.particleCount(), 25);
  // Kept to show that the particles stay in the same array; callers may hold this pointer while
  // the system runs.
  const ParticleSystem::Particle* storage = p.particles();
  Frames(60);
  p.Emit(10);
  EXPECT_EQ(p.particleCount(), 25);
  EXPECT_EQ(p.particles(), storage);  // the array was never reallocated
}

TEST_F(ParticleTest, PlayOnAwakeAndEmitWithoutPlaying) {
  ParticleSystem& idle = Make(false);
  Wake();
  EXPECT_FALSE(idle.isPlaying());
  // Emit adds particles straight away, without a frame and without starting the system.
  idle.Emit(3);
  EXPECT_EQ(idle.particleCount(), 3);
  ParticleSystem& playing = Make(true);
  Wake();
  EXPECT_TRUE(playing.isPlaying());
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndTheSimulationSpace) {
  ParticleSystem& world = Make();
  world.simulationSpace = ParticleSystem::SimulationSpace::World;
  world.shape.shapeType = ParticleSystem::ShapeType::Box;
  world.shape.boxSize = Vec3(0.0f);  // every particle starts at the emitter, flying along +Z
  world.startSpeed = {3.0f, 3.0f};
  world.gravityModifier = 1.0f;
  world.bursts = {{0.0f, 1, 1, 0.01f}};
  _object->transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
  // Taken before the next Make(), which points _object at the second emitter.
  GameObject& worldObject = *_object;
  ParticleSystem& local = Make();
  local.shape = world.shape;
  local.startSpeed = world.startSpeed;
  local.bursts = world.bursts;
  _object->transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
  GameObject& localObject = *_object;
  worldObject.SetActive(true);
  // Both wake only after they are placed and set up, so their bursts start from the same position
  // in the same frame.
  localObject.SetActive(true);

  Frames(30);  // half a second
  ASSERT_EQ(world.particleCount(), 1);
  const ParticleSystem::Particle& w = world.particles()[0];
  EXPECT_NEAR(w.velocity.z, 3.0f, 1e-4f);
  // Half a second of fall gives a speed of g * 0.5 and a drop of g * 0.5² / 2. The speed adds up
  // evenly over the frames, but the drop depends on the step size, hence its wider tolerance.
  EXPECT_NEAR(w.velocity.y, -ParticleSystem::Gravity * 0.5f, 1e-3f);
  EXPECT_NEAR(w.position.z, 1.5f, 1e-3f);
  EXPECT_NEAR(w.position.y, -0.5f * ParticleSystem::Gravity * 0.25f, 0.1f);  // stepped, not exact

  // Moving the emitters: local particles move with theirs, world particles stay behind.
  const Vec3 worldBefore = world.WorldPosition(w);
  // Both positions must be read before the emitters move, as WorldPosition for a local particle
  // depends on where its emitter is now.
  const Vec3 localBefore = local.WorldPosition(local.particles()[0]);
  worldObject.transform().Translate(Vec3(0.0f, 10.0f, 0.0f));
  localObject.transform().Translate(Vec3(0.0f, 10.0f, 0.0f));
  EXPECT_EQ(world.WorldPosition(w), worldBefore);
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).y, localBefore.y + 10.0f, 1e-4f);
}

TEST_F(ParticleTest, ColourAndSizeOverLifetime) {
  ParticleSystem& p = Make();
  p.bursts = {{0.0f, 1, 1, 0.01f}};
  p.startColor = Rgba(1.0f, 0.5f, 1.0f, 1.0f);
  p.colorOverLifetimeEnabled = true;
  // Red fades from 1 to 0 while green and blue stay at 1; the second list does the same for alpha.
  // The result multiplies the start colour, so green stays at 0.5 * 1.
  p.colorOverLifetime.SetKeys({{Rgba::White(), 0.0f}, {Rgba(0.0f, 1.0f, 1.0f), 1.0f}},
                              {{1.0f, 0.0f}, {0.0f, 1.0f}});
  p.startSize = {2.0f, 2.0f};
  p.sizeOverLifetimeEnabled = true;
  p.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  Wake();
  Frames(30);
  ASSERT_EQ(p.particleCount(), 1);
  const ParticleSystem::Particle& q = p.particles()[0];
  // Taken from the particle itself, so the colour and size below are compared with its exact age.
  // At t = 0.5 red is 0.5 and the size is 2 * 0.5 = 1.
  const float t = q.age / q.lifetime;
  EXPECT_NEAR(t, 0.5f, 0.02f);
  EXPECT_NEAR(q.color.r, 1.0f - t, 1e-4f);
  EXPECT_NEAR(q.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(q.color.a, 1.0f - t, 1e-4f);
  EXPECT_NEAR(q.size, 2.0f * (1.0f - t), 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedPlaysTheSameEffect) {
  std::vector<Vec3> runs[2];
  for (std::vector<Vec3>& run : runs) {
    // The seed is set again before each run, ahead of the emission that draws from it, so both
    // runs get the same sequence of numbers.
    Random::InitState(42);
    ParticleSystem& p = Make();
    p.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    p.startSpeed = {1.0f, 4.0f};
    p.bursts = {{0.0f, 20, 1, 0.01f}};
    Wake();
    Frames(10);
    for (int i = 0; i < p.particleCount(); ++i) run.push_back(p.particles()[i].position);
    // The first effect is removed before the second run, so that each plays alone in the scene.
    // Its positions were copied into run beforehand.
    _scene.DestroyImmediate(*_object);
  }
  ASSERT_EQ(runs[0].size(), 20u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][0], runs[0][1]);  // and the particles do differ from each other
}
