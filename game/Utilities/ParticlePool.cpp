/*
 * Runs the play and stop cycle of pooled effects on top of the PoolStack stack: a copy is popped,
 * rescaled and played, then stopped and pushed again when its delayed call fires.
 */
#include "game/Utilities/ParticlePool.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ParticlePool, "ParticlePool");

void ParticlePool::Awake() {
  Fill([](engine::ParticleSystem& copy) { copy.Stop(); });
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
  Push(obj);
}

void ParticlePool::PlayParticle(const engine::Vec3& position) {
  engine::ParticleSystem* effect = GetObjectFromPool();
  // MakeCopy gives nullptr without a template and has already logged the error.
  if (!effect) return;
  effect->transform().SetPosition(position);
  GiveBackAfter(*effect, playSeconds, [this](engine::ParticleSystem& e) { SendToPool(e, false); });
}
