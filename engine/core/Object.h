#pragma once
// Object identity and weak handles.
//
// Every GameObject and Component is an Object with a slot in one registry. A Ref<T> holds the slot
// index and its generation: it reads as empty as soon as the object is destroyed, and a later
// object that reuses the slot never answers for the old one.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "engine/core/ObjectMemory.h"

namespace engine {

/// Slot index and generation of an object; index 0 means "none".
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend constexpr bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object;

namespace detail {
/// One slot of the object registry (Object.cpp): the object in it, and how many objects have
/// held it before (the generation a handle must match).
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
/// The registry's slots and their count, for the inline Resolve. Constant-initialised, so they
/// read as empty before anything is registered.
extern ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// This object's handle, valid until it is destroyed.
  ObjectHandle Handle() const { return _handle; }
  /// The live object behind a handle, or nullptr once it is destroyed. Inline: every Ref read
  /// goes through it.
  static Object* Resolve(ObjectHandle handle) {
    if (handle.index == 0 || handle.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& slot = detail::g_objectSlots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  /// Number of live objects in the process (tests use it to check nothing leaks).
  static uint32_t LiveCount();

  // Objects live in memory reused from earlier objects of the same size (ObjectMemory.h).
  static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size, alignof(std::max_align_t)); }
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ObjectMemory::Allocate(size, static_cast<std::size_t>(alignment));
  }
  static void operator delete(void* block, std::size_t size) {
    ObjectMemory::Release(block, size, alignof(std::max_align_t));
  }
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment) {
    ObjectMemory::Release(block, size, static_cast<std::size_t>(alignment));
  }

 private:
  ObjectHandle _handle;
};

/// A weak reference to a GameObject or Component. Empty once its target is destroyed.
/// Cheap to copy; store these across frames, never raw pointers.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT: reads like assigning null
  Ref(T* object) : _handle(object ? object->Handle() : ObjectHandle{}) {}  // NOLINT: implicit by design
  Ref(T& object) : _handle(object.Handle()) {}                            // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : _handle(other.Handle()) {}  // NOLINT: derived to base

  /// The target, or nullptr when it was never set or is destroyed. Do not keep the pointer past
  /// the current frame.
  T* Get() const {
    Object* o = Object::Resolve(_handle);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when a target was set, even if it is destroyed since.
  bool WasSet() const { return _handle.index != 0; }
  ObjectHandle Handle() const { return _handle; }
  void Reset() { _handle = {}; }

  /// The target as a U, or an empty Ref when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  ObjectHandle _handle;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

}  // namespace engine
