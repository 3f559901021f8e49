/*
 * Lends copies from the inherited stack and takes them back; a timed loan comes home through the
 * same SendToPool as a manual return.
 */
#include "game/Utilities/ObjectPool.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ObjectPool, "ObjectPool");

void ObjectPool::Awake() {
  Fill([](engine::GameObject& copy) { copy.SetActive(false); });
}

engine::GameObject* ObjectPool::GetObjectFromPool() { return TakeActive(); }

engine::GameObject* ObjectPool::GetObjectFromPool(engine::Transform& parent) { return TakeActive(parent); }

engine::GameObject* ObjectPool::GetObjectFromPool(float resendTime) {
  engine::GameObject* copy = GetObjectFromPool();
  if (copy) GiveBackAfter(*copy, resendTime, [this](engine::GameObject& c) { SendToPool(c, false); });
  return copy;
}

void ObjectPool::SendToPool(engine::GameObject& obj, bool resetTransform) {
  (void)resetTransform;
  // Deactivated before Push, so a copy enters the stack inactive, like those Awake makes.
  obj.SetActive(false);
  Push(obj);
}
