#pragma once
// Idle components of type T (each on its own copy of the template's object), reused last
// returned first out. Idle copies sit on deactivated objects. A concrete pool registers itself
// where it is used, e.g. ComponentRegistry::Register<GenericPool<Money3D>>("GenericPool<Money3D>").

#include <vector>

#include "game/Utilities/PoolType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

template <class T>
class GenericPool : public engine::Component {
 public:
  using PoolType = ::PoolType;

  PoolType poolType = PoolType::Dynamic;
  /// Copies made when the pool is created; 0 or below makes none.
  int poolSize = 0;
  /// The component template copied (with its object).
  engine::Ref<T> poolObject;
  /// Parent of new copies and of returned ones; empty puts them at the scene root.
  engine::Ref<engine::Transform> poolParent;

  /// An idle copy, its object active at the template's local scale; when none is idle, a new
  /// copy exactly as the template makes it. Nullptr only without a template. Valid this frame.
  T* GetObjectFromPool() {
    if (T* copy = Pop()) {
      copy->transform().SetLocalScale(scale);
      copy->gameObject().SetActive(true);
      return copy;
    }
    return MakeCopy();
  }
  /// As above, then moved under `parent` keeping its world placement; a new copy also gets the
  /// template's scale.
  T* GetObjectFromPool(engine::Transform& parent) {
    T* copy = Pop();
    if (copy) {
      copy->transform().SetLocalScale(scale);
      copy->gameObject().SetActive(true);
    } else {
      copy = MakeCopy();
      if (!copy) return nullptr;
      copy->transform().SetLocalScale(scale);
    }
    copy->transform().SetParent(&parent, true);
    return copy;
  }
  /// As GetObjectFromPool(), and given back by itself after `resendTime` seconds of real time.
  T* GetObjectFromPool(float resendTime) {
    T* copy = GetObjectFromPool();
    if (!copy) return nullptr;
    const engine::Ref<T> handed(copy);
    engine::Tween::DelayedCall(
        resendTime,
        [this, handed] {
          if (T* c = handed.Get()) SendToPool(*c, false);
        },
        true)
        .SetLink(*this);
    return copy;
  }
  /// Gives a copy back: its object deactivated, pushed, moved under poolParent; `resetTransform`
  /// is not used.
  void SendToPool(T& obj, bool resetTransform) {
    (void)resetTransform;
    obj.gameObject().SetActive(false);
    _pool.push_back(engine::Ref<T>(obj));
    obj.transform().SetParent(poolParent.Get(), true);
  }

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
  /// Records the template's scale and makes poolSize copies on deactivated objects.
  void Awake() override {
    _pool.clear();
    const T* original = poolObject.Get();
    if (!original) {
      engine::Log::Error(name() + ": GenericPool.poolObject is not set");
      return;
    }
    scale = original->transform().localScale();
    if (poolSize <= 0) return;
    _pool.reserve(static_cast<size_t>(poolSize));
    for (int i = 0; i < poolSize; ++i) {
      T* copy = MakeCopy();
      copy->gameObject().SetActive(false);
      _pool.push_back(engine::Ref<T>(copy));
    }
  }

 private:
  T* MakeCopy() {
    const T* original = poolObject.Get();
    if (!original) {
      engine::Log::Error(name() + ": GenericPool.poolObject is not set");
      return nullptr;
    }
    return &scene().Instantiate(*original, poolParent.Get(), false);
  }
  T* Pop() {
    while (!_pool.empty()) {
      T* top = _pool.back().Get();
      _pool.pop_back();
      if (top && !top->IsDestroyRequested()) return top;  // destroyed by someone else: dropped
    }
    return nullptr;
  }

  std::vector<engine::Ref<T>> _pool;  // a stack: back is the top
};
