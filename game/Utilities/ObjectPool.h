#pragma once
// Idle copies of a scene-object template, reused last returned first out, so short-lived
// objects (flying coins) are not made and destroyed during play. Copies handed out belong to the
// caller until given back; the pool keeps no list of them.

#include <vector>

#include "game/Utilities/PoolType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class ObjectPool : public engine::Component {
 public:
  using PoolType = ::PoolType;

  PoolType poolType = PoolType::Dynamic;
  /// Copies made when the pool is created; 0 or below makes none.
  int poolSize = 0;
  /// The template copied.
  engine::Ref<engine::GameObject> poolObject;
  /// Parent of new copies and of returned ones; empty puts them at the scene root.
  engine::Ref<engine::Transform> poolParent;

  /// An idle copy, active at the template's local scale; when none is idle, a new copy exactly
  /// as the template makes it. Nullptr only without a template. Valid for this frame.
  engine::GameObject* GetObjectFromPool();
  /// As above, then moved under `parent` keeping its world placement; a new copy also gets the
  /// template's scale.
  engine::GameObject* GetObjectFromPool(engine::Transform& parent);
  /// As GetObjectFromPool(), and given back by itself after `resendTime` seconds of real time
  /// (the time scale does not slow it). Do not give it back by hand as well.
  engine::GameObject* GetObjectFromPool(float resendTime);
  /// Gives a copy back: deactivated, pushed, moved under poolParent. Its position and rotation
  /// are kept; `resetTransform` is not used. Give each copy back once.
  void SendToPool(engine::GameObject& obj, bool resetTransform);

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
  /// Records the template's scale and makes poolSize deactivated copies.
  void Awake() override;

 private:
  engine::GameObject* MakeCopy();
  /// The most recently returned copy still alive, or nullptr.
  engine::GameObject* Pop();

  std::vector<engine::Ref<engine::GameObject>> _pool;  // a stack: back is the top
};
