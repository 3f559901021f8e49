/*
 * Simulates one emitter's particles in a preallocated array whose first _count entries are the
 * live ones. Play seeds the generator and starts a cycle. Simulate then ages the living, removes
 * the dead and walks the step through cycle segments, in which bursts and the steady rate hand
 * births to EmitOne. EmitOne draws the starting values and lets Advance carry the newborn to the
 * end of the step. Stopping ends emission but lets live particles go on ageing, while pausing
 * halts both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {


// PCG32 with a fixed stream: each system keeps its own state, so an effect's draws never shift
// the game's own random sequence once it has been seeded.
uint32_t NextRandom(uint64_t& state) {
  const uint64_t old = state;
  state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // Rotates right by the state's top five bits. The mask keeps a rotation of 0 from shifting by
  // 32, which is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Rgba Multiply(const Rgba& a, const Rgba& b) {
  return Rgba(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace

void ParticleSystem::Awake() {
  scene().System<RenderSystem>().Add(*this);
  EnsureCapacity();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::EnsureCapacity() {
  const auto capacity = static_cast<size_t>(std::max(maxParticles, 0));
  if (_particles.size() == capacity) return;
  _particles.resize(capacity);
  // Shrinking drops the live particles past the new end; a negative maxParticles counts as 0.
  _count = std::min(_count, static_cast<int>(capacity));
}

float ParticleSystem::NextValue() {
  // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets 1.0 itself come up.
  return static_cast<float>(NextRandom(_rng) >> 8u) / 16777215.0f;
}

float ParticleSystem::Pick(const RandomRange& range) {
  // A constant range uses up no draw, so making it variable shifts the draws that follow.
  if (range.min == range.max) return range.min;
  return range.min + (range.max - range.min) * NextValue();
}

void ParticleSystem::Play() {
  if (_state == State::Paused) {
    _state = State::Playing;
    return;
  }
  // A non-looping system stays Playing until its last particle is gone, so Play does nothing
  // before then.
  if (_state == State::Playing) return;
  EnsureCapacity();
  _state = State::Playing;
  _emitting = true;
  _time = 0.0f;
  _emitDebt = 0.0f;
  // The cast keeps a negative seed from sign-extending to 64 bits: -1 becomes 4294967295.
  const uint64_t seed = autoRandomSeed ? Random::NextUInt() : static_cast<uint32_t>(randomSeed);
  _rng = 0;
  NextRandom(_rng);
  _rng += seed;
  NextRandom(_rng);
}

void ParticleSystem::Stop(bool clear) {
  _state = State::Stopped;
  _emitting = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (_state == State::Playing) _state = State::Paused;
}

Vec3 ParticleSystem::GravityInSpace() const {
  const Vec3 world(0.0f, -Gravity * gravityModifier, 0.0f);
  return simulationSpace == SimulationSpace::Local ? transform().InverseTransformDirection(world) : world;
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(particle.position)
                                                   : particle.position;
}

void ParticleSystem::Advance(Particle& p, float seconds, const Vec3& gravity) const {
  // The caller has already updated p.age. Velocity changes before position, so the move uses the
  // new velocity.
  p.velocity += gravity * seconds;
  p.position += p.velocity * seconds;
  const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
  p.color = colorOverLifetimeEnabled ? Multiply(p.startColor, colorOverLifetime.Evaluate(t)) : p.startColor;
  p.size = sizeOverLifetimeEnabled ? p.startSize * sizeOverLifetime.Evaluate(t) : p.startSize;
}

void ParticleSystem::EmitOne(float age, const Vec3& gravity) {
  // A full array returns before any draw, so dropped particles do not shift the random sequence.
  if (_count >= static_cast<int>(_particles.size())) return;
  const float lifetime = Pick(startLifetime);
  // Born and dead within the same step (a long frame): never seen, never stored.
  if (lifetime <= 0.0f || age >= lifetime) return;

  Vec3 position(0.0f);
  Vec3 direction(0.0f, 0.0f, 1.0f);
  if (shape.shapeType == ShapeType::Box) {
    position = (Vec3(NextValue(), NextValue(), NextValue()) - Vec3(0.5f)) * shape.boxSize;
  } else {
    // A point in the unit ball (sphere) or unit disc (cone), by rejection; the bound on tries
    // keeps the number of draws finite and the sequence deterministic.
    const bool ball = shape.shapeType == ShapeType::Sphere;
    Vec3 unit(0.0f);
    for (int attempt = 0; attempt < 16; ++attempt) {
      unit =
          Vec3(NextValue() * 2.0f - 1.0f, NextValue() * 2.0f - 1.0f, ball ? NextValue() * 2.0f - 1.0f : 0.0f);
      if (glm::dot(unit, unit) <= 1.0f) break;
    }
    position = unit * shape.radius;
    if (ball) {
      // Too close to the centre there is no usable direction to normalize, so up stands in.
      direction = glm::dot(unit, unit) > 1e-8f ? glm::normalize(unit) : Vec3(0.0f, 1.0f, 0.0f);
    } else {
      // At 45 degrees the spread is 1, so a rim point (1, 0) flies along (1, 0, 1), 45 degrees off
      // the axis, while the centre flies straight ahead. The clamp keeps the tangent finite.
      const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * Math::Deg2Rad);
      direction = glm::normalize(Vec3(unit.x * spread, unit.y * spread, 1.0f));
    }
  }
  const float speed = Pick(startSpeed);
  if (simulationSpace == SimulationSpace::World) {
    position = transform().TransformPoint(position);
    direction = transform().TransformDirection(direction);
  }

  Particle& p = _particles[static_cast<size_t>(_count++)];
  p.position = position;
  p.velocity = direction * speed;
  p.startColor = startColorFromGradient ? startGradient.Evaluate(NextValue()) : startColor;
  p.startSize = Pick(startSize);
  p.lifetime = lifetime;
  p.age = age;
  Advance(p, age, gravity);
}

void ParticleSystem::Emit(int count) {
  EnsureCapacity();
  const Vec3 gravity = GravityInSpace();
  for (int i = 0; i < count; ++i) EmitOne(0.0f, gravity);
}

void ParticleSystem::Simulate(float seconds) {
  if (_state == State::Paused || seconds <= 0.0f) return;
  EnsureCapacity();
  const Vec3 gravity = GravityInSpace();

  for (int i = 0; i < _count;) {
    Particle& p = _particles[static_cast<size_t>(i)];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved in has not been stepped yet.
      p = _particles[static_cast<size_t>(--_count)];  // the last one takes the dead one's place
      continue;
    }
    Advance(p, seconds, gravity);
    ++i;
  }

  // Emission, one cycle segment at a time so that bursts and the cycle's end fall where they
  // belong inside a long step. Each new particle is aged by the part of the step after its birth.
  const float cycle = std::max(duration, 1e-4f);
  float done = 0.0f;
  while (isEmitting() && done < seconds) {
    const float t0 = _time;
    const bool reachesEnd = seconds - done >= cycle - t0;
    // With a cycle of 5, _time at 4.75 and 0.5 seconds to simulate, the first segment is 0.25 long
    // and leaves endOfSegment at 0.25; a looping system spends that remainder from time 0.
    const float step = reachesEnd ? cycle - t0 : seconds - done;
    const float t1 = reachesEnd ? cycle : t0 + step;
    const float endOfSegment = seconds - done - step;  // age of a particle born at t1

    for (const Burst& burst : bursts) {
      for (int k = 0; k < std::max(burst.cycles, 1); ++k) {
        const float at = burst.time + static_cast<float>(k) * burst.repeatInterval;
        if (at >= cycle) break;
        // The segment excludes its end, so a burst on the boundary between two segments fires
        // once, in the one that starts there.
        if (at < t0 || at >= t1) continue;
        for (int n = 0; n < burst.count; ++n) EmitOne(endOfSegment + (t1 - at), gravity);
      }
    }
    if (rateOverTime > 0.0f) {
      _emitDebt += rateOverTime * step;
      while (_emitDebt >= 1.0f) {
        // At rate 10, a step of 0.25 from no debt owes 2.5 particles: two are born 0.15 and 0.05
        // seconds before t1, and 0.5 carries over.
        _emitDebt -= 1.0f;
        EmitOne(endOfSegment + _emitDebt / rateOverTime, gravity);
      }
    }

    done += step;
    _time = t1;
    if (reachesEnd) {
      if (loop) {
        _time = 0.0f;
      } else {
        _emitting = false;
      }
    }
  }

  if (_state == State::Playing && !_emitting && _count == 0) _state = State::Stopped;
}

}  // namespace engine
