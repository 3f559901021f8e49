#include "game/Utilities/ParticlePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ParticlePool, "ParticlePool");

void ParticlePool::Awake() {
  _pool.clear();
  const engine::ParticleSystem* original = poolObject.Get();
  if (!original) {
    engine::Log::Error(name() + ": ParticlePool.poolObject is not set");
    return;
  }
  scale = original->transform().localScale();
  if (poolSize <= 0) return;
  _pool.reserve(static_cast<size_t>(poolSize));
  for (int i = 0; i < poolSize; ++i) {
    engine::ParticleSystem* copy = MakeCopy();
    copy->Stop();
    _pool.push_back(copy);
  }
}

engine::ParticleSystem* ParticlePool::MakeCopy() {
  const engine::ParticleSystem* original = poolObject.Get();
  if (!original) {
    engine::Log::Error(name() + ": ParticlePool.poolObject is not set");
    return nullptr;
  }
  return &scene().Instantiate(*original, poolParent.Get(), false);
}

engine::ParticleSystem* ParticlePool::Pop() {
  while (!_pool.empty()) {
    engine::ParticleSystem* top = _pool.back().Get();
    _pool.pop_back();
    if (top && !top->IsDestroyRequested()) return top;  // a copy destroyed by someone else is dropped
  }
  return nullptr;
}

engine::ParticleSystem* ParticlePool::GetObjectFromPool() {
  if (engine::ParticleSystem* copy = Pop()) {
    copy->transform().SetLocalScale(scale);
    copy->Play();
    return copy;
  }
  return MakeCopy();
}

void ParticlePool::SendToPool(engine::ParticleSystem& obj, bool resetTransform) {
  (void)resetTransform;
  obj.Stop();
  _pool.push_back(obj);
  obj.transform().SetParent(poolParent.Get(), true);
}

void ParticlePool::PlayParticle(const engine::Vec3& position) {
  engine::ParticleSystem* effect = GetObjectFromPool();
  if (!effect) return;
  effect->transform().SetPosition(position);
  const engine::Ref<engine::ParticleSystem> handed(effect);
  engine::Tween::DelayedCall(
      playSeconds,
      [this, handed] {
        if (engine::ParticleSystem* e = handed.Get()) SendToPool(*e, false);
      },
      true)
      .SetLink(*this);
}
