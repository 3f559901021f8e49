#pragma once
// Idle components of type T (each on its own copy of the template's object), reused last
// returned first out. Idle copies sit on deactivated objects. A concrete pool registers itself
// where it is used, e.g. ComponentRegistry::Register<GenericPool<Money3D>>("GenericPool<Money3D>").

#include "engine/core/Transform.h"
#include "game/Utilities/PoolStack.h"

template <class T>
class GenericPool : public PoolStack<T> {
 public:
  GenericPool() : PoolStack<T>("GenericPool") {}

  /// An idle copy, its object active at the template's local scale; when none is idle, a new
  /// copy exactly as the template makes it. Nullptr only without a template. Valid this frame.
  T* GetObjectFromPool() { return this->TakeActive(); }
  /// As above, then moved under `parent` keeping its world placement; a new copy also gets the
  /// template's scale.
  T* GetObjectFromPool(engine::Transform& parent) { return this->TakeActive(parent); }
  /// As GetObjectFromPool(), and given back by itself after `resendTime` seconds of real time.
  T* GetObjectFromPool(float resendTime) {
    T* copy = GetObjectFromPool();
    if (copy) this->GiveBackAfter(*copy, resendTime, [this](T& c) { SendToPool(c, false); });
    return copy;
  }
  /// Gives a copy back: its object deactivated, pushed, moved under poolParent; `resetTransform`
  /// is not used.
  void SendToPool(T& obj, bool resetTransform) {
    (void)resetTransform;
    obj.gameObject().SetActive(false);
    this->Push(obj);
  }

 protected:
  /// Records the template's scale and makes poolSize copies on deactivated objects.
  void Awake() override {
    this->Fill([](T& copy) { copy.gameObject().SetActive(false); });
  }
};
