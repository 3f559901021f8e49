#pragma once
// What the three pools (ObjectPool, ParticlePool, GenericPool<T>) share: their authored fields and
// one stack of idle copies, last returned first out. Each pool stays its own component with its
// own name; it decides what "idle" and "handed out" mean for its copies (deactivated objects,
// stopped effects).

#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Utilities/PoolType.h"

/// `T` is what a copy is handed out as: a GameObject or a component on the copied object.
template <class T>
class PoolStack : public engine::Component {
 public:
  using PoolType = ::PoolType;

  PoolType poolType = PoolType::Dynamic;
  /// Copies made when the pool is created; 0 or below makes none.
  int poolSize = 0;
  /// The template copied (with its object).
  engine::Ref<T> poolObject;
  /// Parent of new copies and of returned ones; empty puts them at the scene root.
  engine::Ref<engine::Transform> poolParent;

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
  /// `poolName` names the pool's type in its messages ("ObjectPool.poolObject is not set").
  explicit PoolStack(const char* poolName) : _poolName(poolName) {}

  /// For Awake: records the template's scale and makes poolSize copies, each made idle by
  /// `makeIdle(T&)`.
  template <class MakeIdle>
  void Fill(MakeIdle makeIdle) {
    _pool.clear();
    const T* original = poolObject.Get();
    if (!original) {
      ReportMissingTemplate();
      return;
    }
    scale = original->transform().localScale();
    if (poolSize <= 0) return;
    _pool.reserve(static_cast<size_t>(poolSize));
    for (int i = 0; i < poolSize; ++i) {
      T* copy = MakeCopy();
      makeIdle(*copy);
      _pool.push_back(engine::Ref<T>(copy));
    }
  }

  /// For pools whose idle copies sit on deactivated objects: an idle copy, active at the
  /// template's local scale, or a new copy exactly as the template makes it.
  T* TakeActive() {
    if (T* copy = Pop()) {
      copy->transform().SetLocalScale(scale);
      ObjectOf(*copy).SetActive(true);
      return copy;
    }
    return MakeCopy();
  }
  /// As above, then moved under `parent` keeping its world placement; a new copy also gets the
  /// template's scale.
  T* TakeActive(engine::Transform& parent) {
    T* copy = Pop();
    if (copy) {
      copy->transform().SetLocalScale(scale);
      ObjectOf(*copy).SetActive(true);
    } else {
      copy = MakeCopy();
      if (!copy) return nullptr;
      copy->transform().SetLocalScale(scale);
    }
    copy->transform().SetParent(&parent, true);
    return copy;
  }

  /// Calls `giveBack(copy)` after `seconds` of real time (the time scale does not slow it),
  /// unless the copy or the pool is gone by then.
  template <class GiveBack>
  void GiveBackAfter(T& copy, float seconds, GiveBack giveBack) {
    const engine::Ref<T> handed(copy);
    engine::Tween::DelayedCall(
        seconds,
        [handed, giveBack] {
          if (T* c = handed.Get()) giveBack(*c);
        },
        true)
        .SetLink(*this);
  }

  /// A new copy exactly as the template makes it, under poolParent; nullptr without a template.
  T* MakeCopy() {
    const T* original = poolObject.Get();
    if (!original) {
      ReportMissingTemplate();
      return nullptr;
    }
    return &scene().Instantiate(*original, poolParent.Get(), false);
  }

  /// The most recently returned copy still alive, or nullptr. A copy destroyed by someone else
  /// while idle is dropped.
  T* Pop() {
    while (!_pool.empty()) {
      T* top = _pool.back().Get();
      _pool.pop_back();
      if (top && !top->IsDestroyRequested()) return top;
    }
    return nullptr;
  }

  /// Puts an idle copy on top of the stack and moves it under poolParent, keeping its world
  /// placement.
  void Push(T& copy) {
    _pool.push_back(engine::Ref<T>(copy));
    copy.transform().SetParent(poolParent.Get(), true);
  }

 private:
  static engine::GameObject& ObjectOf(T& copy) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      return copy;
    } else {
      return copy.gameObject();
    }
  }
  void ReportMissingTemplate() const { engine::Log::Error(name() + ": " + _poolName + ".poolObject is not set"); }

  const char* _poolName;
  std::vector<engine::Ref<T>> _pool;  // a stack: back is the top
};
