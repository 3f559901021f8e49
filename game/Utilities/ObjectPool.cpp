#include "game/Utilities/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ObjectPool, "ObjectPool");

void ObjectPool::Awake() {
  _pool.clear();
  const engine::GameObject* original = poolObject.Get();
  if (!original) {
    engine::Log::Error(name() + ": ObjectPool.poolObject is not set");
    return;
  }
  scale = original->transform().localScale();
  if (poolSize <= 0) return;
  _pool.reserve(static_cast<size_t>(poolSize));
  for (int i = 0; i < poolSize; ++i) {
    engine::GameObject* copy = MakeCopy();
    copy->SetActive(false);
    _pool.push_back(copy);
  }
}

engine::GameObject* ObjectPool::MakeCopy() {
  const engine::GameObject* original = poolObject.Get();
  if (!original) {
    engine::Log::Error(name() + ": ObjectPool.poolObject is not set");
    return nullptr;
  }
  return &scene().Instantiate(*original, poolParent.Get(), false);
}

engine::GameObject* ObjectPool::Pop() {
  while (!_pool.empty()) {
    engine::GameObject* top = _pool.back().Get();
    _pool.pop_back();
    if (top && !top->IsDestroyRequested()) return top;  // a copy destroyed by someone else is dropped
  }
  return nullptr;
}

engine::GameObject* ObjectPool::GetObjectFromPool() {
  if (engine::GameObject* copy = Pop()) {
    copy->transform().SetLocalScale(scale);
    copy->SetActive(true);
    return copy;
  }
  return MakeCopy();
}

engine::GameObject* ObjectPool::GetObjectFromPool(engine::Transform& parent) {
  engine::GameObject* copy = Pop();
  if (copy) {
    copy->transform().SetLocalScale(scale);
    copy->SetActive(true);
  } else {
    copy = MakeCopy();
    if (!copy) return nullptr;
    copy->transform().SetLocalScale(scale);
  }
  copy->transform().SetParent(&parent, true);
  return copy;
}

engine::GameObject* ObjectPool::GetObjectFromPool(float resendTime) {
  engine::GameObject* copy = GetObjectFromPool();
  if (!copy) return nullptr;
  const engine::Ref<engine::GameObject> handed(copy);
  engine::Tween::DelayedCall(
      resendTime,
      [this, handed] {
        if (engine::GameObject* c = handed.Get()) SendToPool(*c, false);
      },
      true)
      .SetLink(*this);
  return copy;
}

void ObjectPool::SendToPool(engine::GameObject& obj, bool resetTransform) {
  (void)resetTransform;
  obj.SetActive(false);
  _pool.push_back(obj);
  obj.transform().SetParent(poolParent.Get(), true);
}
