#pragma once
// A particle effect (explosions, sparks, confetti): an emitter and a CPU simulation the GL
// renderer draws as camera-facing quads.
//
// The RenderSystem steps every active and enabled system once per frame at the Tweens stage
// (after Update and the routines, before LateUpdate), by the scaled frame time or, with
// useUnscaledTime, the real one. Particles live in a fixed array of maxParticles entries, sized
// when the system wakes up or plays (and again only if maxParticles changes): stepping never
// allocates, and emission past the array's end is dropped.
//
// Random draws come from the system's own generator, seeded on Play from engine::Random (or
// from randomSeed), so that a seeded run plays the same effect every time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  enum class ShapeType { Sphere, Cone, Box };
  enum class SimulationSpace { Local, World };

  /// A value drawn uniformly from [min, max] for each particle (min == max: a constant).
  struct RandomRange {
    float min = 1.0f;
    float max = 1.0f;
    template <class V>
    void Reflect(V& v) {
      v("min", min);
      v("max", max);
    }
  };

  /// `count` particles at `time` seconds into each cycle, `cycles` times, `repeatInterval` apart.
  struct Burst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;
    template <class V>
    void Reflect(V& v) {
      v("time", time);
      v("count", count);
      v("cycles", cycles);
      v("repeatInterval", repeatInterval);
    }
  };

  /// Where particles start and which way they fly, in the system's local space.
  /// Sphere: inside a ball of `radius`, flying outwards. Cone: on a disc of `radius` in the
  /// local XY plane, flying along +Z spread by up to `angle` degrees. Box: inside `boxSize`
  /// around the origin, flying along +Z.
  struct Shape {
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1.0f;  // local units
    float angle = 25.0f;  // degrees
    Vec3 boxSize{1.0f};   // local units
    template <class V>
    void Reflect(V& v) {
      v("shapeType", shapeType);
      v("radius", radius);
      v("angle", angle);
      v("boxSize", boxSize);
    }
  };

  /// One live particle. Position and velocity are in the simulation space.
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};  // units per second
    Rgba startColor = Rgba::White();
    Rgba color = Rgba::White();  // after colour over lifetime
    float startSize = 1.0f;
    float size = 1.0f;  // world units across, after size over lifetime
    float age = 0.0f;   // seconds since emission
    float lifetime = 1.0f;
  };

  /// Downward acceleration (world -Y) at gravityModifier 1, units per second squared.
  static constexpr float Gravity = 9.81f;

  // ---- main ----
  float duration = 5.0f;    // seconds of one emission cycle
  bool loop = true;         // start a new cycle after each one
  bool playOnAwake = true;  // Play() whenever the component becomes enabled and active
  bool useUnscaledTime = false;
  RandomRange startLifetime{5.0f, 5.0f};  // seconds
  RandomRange startSpeed{5.0f, 5.0f};     // units per second
  RandomRange startSize{1.0f, 1.0f};      // world units
  Rgba startColor = Rgba::White();
  /// When set, each particle's start colour is startGradient at a random point instead.
  bool startColorFromGradient = false;
  Gradient startGradient;
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  bool autoRandomSeed = true;  // false: every Play starts from randomSeed
  int randomSeed = 0;
  // ---- emission ----
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<Burst> bursts;
  Shape shape;
  // ---- over lifetime (evaluated at age / lifetime, 0..1) ----
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;  // multiplies the start colour
  bool sizeOverLifetimeEnabled = false;
  AnimationCurve sizeOverLifetime;  // multiplies the start size
  // ---- drawing ----
  /// The material the particles are drawn with (shared asset).
  std::shared_ptr<Material> material;

  /// Starts emitting from the start of a cycle; resumes a paused system where it was; does
  /// nothing to one already playing.
  void Play();
  /// Stops emitting. The live particles play out their lives, unless `clear` removes them too.
  void Stop(bool clear = false);
  /// Freezes the system (particles and emission) until Play.
  void Pause();
  /// Removes every live particle.
  void Clear() { _count = 0; }
  /// Emits `count` particles at once, playing or not.
  void Emit(int count);
  /// Advances particles and emission by `seconds`. The RenderSystem calls it every frame;
  /// tools and tests may call it directly.
  void Simulate(float seconds);

  /// From Play until Stop, or until a non-looping system's cycle is over and its last particle
  /// is gone.
  bool isPlaying() const { return _state == State::Playing; }
  bool isPaused() const { return _state == State::Paused; }
  bool isStopped() const { return _state == State::Stopped; }
  /// Playing and still inside its emission (looping, or within the one cycle).
  bool isEmitting() const { return _state == State::Playing && _emitting; }
  /// Emitting or with particles still alive.
  bool IsAlive() const { return _count > 0 || isEmitting(); }
  /// Seconds into the current cycle.
  float time() const { return _time; }

  int particleCount() const { return _count; }
  /// The live particles, particleCount() of them; valid until the next Simulate, Emit or Clear.
  const Particle* particles() const { return _particles.data(); }
  /// A particle's position in world space (for either simulation space).
  Vec3 WorldPosition(const Particle& particle) const;

  template <class V>
  void Reflect(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("useUnscaledTime", useUnscaledTime);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("startColorFromGradient", startColorFromGradient);
    v("startGradient", startGradient);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles);
    v("autoRandomSeed", autoRandomSeed);
    v("randomSeed", randomSeed);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    v("colorOverLifetime", colorOverLifetime);
    v("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled);
    v("sizeOverLifetime", sizeOverLifetime);
    v("material", material);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  enum class State { Stopped, Playing, Paused };

  void EnsureCapacity();
  /// Emits one particle that was born `age` seconds ago.
  void EmitOne(float age, const Vec3& gravity);
  /// Ages and moves one particle by `seconds` and refreshes its colour and size.
  void Advance(Particle& p, float seconds, const Vec3& gravity) const;
  /// Gravity's acceleration in the simulation space.
  Vec3 GravityInSpace() const;
  float NextValue();  // 0..1, both ends included
  float Pick(const RandomRange& range);

  std::vector<Particle> _particles;  // the fixed array: maxParticles entries, _count alive
  int _count = 0;
  State _state = State::Stopped;
  bool _emitting = false;
  float _time = 0.0f;
  float _emitDebt = 0.0f;  // fractional particles owed by rateOverTime
  uint64_t _rng = 0;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::ParticleSystem::ShapeType, {engine::ParticleSystem::ShapeType::Sphere, "Sphere"},
                     {engine::ParticleSystem::ShapeType::Cone, "Cone"},
                     {engine::ParticleSystem::ShapeType::Box, "Box"});
CHARGELOT_ENUM_NAMES(engine::ParticleSystem::SimulationSpace,
                     {engine::ParticleSystem::SimulationSpace::Local, "Local"},
                     {engine::ParticleSystem::SimulationSpace::World, "World"});
