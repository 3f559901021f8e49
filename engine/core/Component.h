#pragma once
// A behaviour attached to a GameObject. The scene calls its hooks in the frame order of
// docs/engine-contract.md; a component never calls its own hooks.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;                 // engine/physics
struct ControllerColliderHit;   // engine/physics
class Routine;                  // engine/routine
struct RoutineHandle;           // engine/routine

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  Scene& scene() const;
  /// The name of the object this component is on.
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return _enabled; }
  /// Turns the component's Update/LateUpdate on or off (OnEnable/OnDisable follow).
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// True between Destroy and the end of the frame, when the component goes.
  bool IsDestroyRequested() const { return _destroyRequested; }
  /// A small number for this component's class, the same for every component of that class,
  /// given the first time it is asked for (see ComponentCast).
  uint32_t TypeNumber() const { return _typeNumber != 0 ? _typeNumber : AssignTypeNumber(); }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  /// Starts a timed routine owned by this component; its first step runs before this returns.
  /// It stops when this component is destroyed. Defined in engine/routine.
  RoutineHandle StartCoroutine(Routine&& routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  friend class Scene;
  friend class GameObject;
  friend class PhysicsHooks;  // dispatches the contact hooks after the physics pass

  /// Once, when the component is created on an active object (or when its object first becomes
  /// active), before Instantiate/AddComponent returns.
  virtual void Awake() {}
  /// Each time the component becomes enabled and active; right after Awake the first time.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, before the component's first Update.
  virtual void Start() {}
  /// Every frame. The scene stops calling a component whose class leaves Update (or LateUpdate)
  /// as it is here: an override never needs to call these.
  virtual void Update() { _hasNoUpdate = true; }
  /// After every Update, routine and tween of the frame.
  virtual void LateUpdate() { _hasNoLateUpdate = true; }
  /// The trigger hooks (engine/physics). As with Update, a class that leaves one as it is here is
  /// not called for it again: an override never needs to call these.
  virtual void OnTriggerEnter(Collider& other) {
    (void)other;
    _hasNoTriggerEnter = true;
  }
  virtual void OnTriggerStay(Collider& other) {
    (void)other;
    _hasNoTriggerStay = true;
  }
  virtual void OnTriggerExit(Collider& other) {
    (void)other;
    _hasNoTriggerExit = true;
  }
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) { (void)hit; }
  /// Once, at the end of the frame in which the component or its object was destroyed
  /// (only for components that had awoken).
  virtual void OnDestroy() {}

 private:
  uint32_t AssignTypeNumber() const;

  // Kept to 40 bytes with the vtable and the handle, so that a Transform's own placement fits in
  // the same cache line (Transform.h).
  GameObject* _gameObject = nullptr;
  mutable uint16_t _typeNumber = 0;  // 0 until first asked
  bool _enabled : 1 = true;
  bool _awoken : 1 = false;
  bool _enabledCalled : 1 = false;  // OnEnable ran and OnDisable has not since
  bool _started : 1 = false;
  bool _startQueued : 1 = false;
  bool _destroyRequested : 1 = false;
  bool _hasNoUpdate : 1 = false;      // its Update is Component's own, which does nothing
  bool _hasNoLateUpdate : 1 = false;  // the same for LateUpdate
  bool _hasNoTriggerEnter : 1 = false;  // the same for the trigger hooks
  bool _hasNoTriggerStay : 1 = false;
  bool _hasNoTriggerExit : 1 = false;
  // Slots in the scene's lists (creation order), or kNoSlot.
  static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
  uint32_t _updateSlot = kNoSlot;
  uint32_t _lateUpdateSlot = kNoSlot;
  uint32_t _startSlot = kNoSlot;
};

namespace detail {
/// Per concrete component class (by type number), whether it is a T: 0 not yet known, 1 yes, 2 no.
template <class T>
std::vector<uint8_t>& TypeAnswers() {
  static std::vector<uint8_t> answers;
  return answers;
}
/// Grows `answers` to hold `number` (without shrinking what is known).
void GrowTypeAnswers(std::vector<uint8_t>& answers, uint32_t number);
}  // namespace detail

/// `component` as a T, or nullptr when it is not one: what dynamic_cast<T*> answers, but the
/// answer for each class of component is worked out once and then read from a table, so a
/// look-up costs an index instead of a walk over the class hierarchy (GetComponent runs it on every
/// component of an object, in the frame).
template <class T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return component;
  } else {
    const uint32_t number = component->TypeNumber();
    std::vector<uint8_t>& answers = detail::TypeAnswers<std::remove_cv_t<T>>();
    if (number >= answers.size()) detail::GrowTypeAnswers(answers, number);
    uint8_t& answer = answers[number];
    if (answer == 0) answer = dynamic_cast<T*>(component) ? 1 : 2;
    if (answer == 2) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);  // an interface beside Component: a cross-cast
    }
  }
}
template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine
