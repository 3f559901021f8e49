#pragma once
// Idle copies of a particle-effect template, reused last returned first out. Idle copies are
// stopped rather than deactivated; reuse plays them.

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/Utilities/PoolStack.h"

class ParticlePool : public PoolStack<engine::ParticleSystem> {
 public:
  ParticlePool() : PoolStack("ParticlePool") {}

  /// Seconds of real time a PlayParticle effect plays before it is taken back.
  static constexpr float playSeconds = 4.0f;

  /// An idle copy at the template's local scale, told to play; when none is idle, a new copy
  /// exactly as the template makes it (it plays only if the template plays by itself). Nullptr
  /// only without a template. Valid for this frame.
  engine::ParticleSystem* GetObjectFromPool();
  /// Gives a copy back: stopped, pushed, moved under poolParent; `resetTransform` is not used.
  void SendToPool(engine::ParticleSystem& obj, bool resetTransform);
  /// Plays one effect at a world position and takes it back after playSeconds of real time.
  void PlayParticle(const engine::Vec3& position);

 protected:
  /// Records the template's scale and makes poolSize stopped copies.
  void Awake() override;
};
