#pragma once
// Idle copies of a particle-effect template, reused last returned first out. Idle copies are
// stopped rather than deactivated; reuse plays them.

#include <vector>

#include "game/Utilities/PoolType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

class ParticlePool : public engine::Component {
 public:
  using PoolType = ::PoolType;

  /// Seconds of real time a PlayParticle effect plays before it is taken back.
  static constexpr float playSeconds = 4.0f;

  PoolType poolType = PoolType::Dynamic;
  /// Copies made when the pool is created; 0 or below makes none.
  int poolSize = 0;
  /// The effect template copied (with its object).
  engine::Ref<engine::ParticleSystem> poolObject;
  /// Parent of new copies and of returned ones; empty puts them at the scene root.
  engine::Ref<engine::Transform> poolParent;

  /// An idle copy at the template's local scale, told to play; when none is idle, a new copy
  /// exactly as the template makes it (it plays only if the template plays by itself). Nullptr
  /// only without a template. Valid for this frame.
  engine::ParticleSystem* GetObjectFromPool();
  /// Gives a copy back: stopped, pushed, moved under poolParent; `resetTransform` is not used.
  void SendToPool(engine::ParticleSystem& obj, bool resetTransform);
  /// Plays one effect at a world position and takes it back after playSeconds of real time.
  void PlayParticle(const engine::Vec3& position);

  /// Idle copies now held.
  int IdleCount() const { return static_cast<int>(_pool.size()); }
  /// The template's local scale recorded when the pool was created.
  engine::Vec3 scale{1.0f};

  template <class V>
  void Reflect(V& v) {
    v("poolType", poolType);
    v("poolSize", poolSize);
    v("poolObject", poolObject);
    v("poolParent", poolParent);
  }

 protected:
  /// Records the template's scale and makes poolSize stopped copies.
  void Awake() override;

 private:
  engine::ParticleSystem* MakeCopy();
  engine::ParticleSystem* Pop();

  std::vector<engine::Ref<engine::ParticleSystem>> _pool;  // a stack: back is the top
};
