#pragma once
// Idle copies of a scene-object template, reused last returned first out, so short-lived
// objects (flying coins) are not made and destroyed during play. Copies handed out belong to the
// caller until given back; the pool keeps no list of them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Utilities/PoolStack.h"

class ObjectPool : public PoolStack<engine::GameObject> {
 public:
  ObjectPool() : PoolStack("ObjectPool") {}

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

 protected:
  /// Records the template's scale and makes poolSize deactivated copies.
  void Awake() override;
};
