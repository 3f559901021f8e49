#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and its components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Aligned to a cache line, with what every frame reads of each object (its Transform, whether it
// is active) in the first bytes.
class alignas(64) GameObject final : public Object {
 private:
  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  bool _isTemplate = false;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  uint32_t _sceneSlot = 0;  // where the scene keeps it (Scene::_objects)

 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  ~GameObject() override;

  Transform& transform() const { return *_transform; }
  Scene& scene() const { return *_scene; }
  /// A template is a loaded, never-running tree: its hooks never run and finds skip it.
  bool IsTemplate() const { return _isTemplate; }
  bool IsDestroyRequested() const { return _destroyRequested; }

  bool activeSelf() const { return _activeSelf; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const { return _activeInHierarchy; }
  /// Activates or deactivates this object; components below it get OnEnable/OnDisable (and Awake
  /// the first time) as their effective state changes.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  /// Adds a component, constructed from `args`. On an active object its Awake and OnEnable run
  /// before this returns.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), true);
    return ref;
  }
  /// Adds an already constructed component (the registry's factories use this).
  Component& AddComponent(std::unique_ptr<Component> component);

  /// The first component that is a T, in the order they were added (the Transform first).
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
      return _transform;
    } else {
      for (const auto& c : _components)
        if (T* t = ComponentCast<T>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  /// This object first, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// This object first, then its descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// `name` in a string that keeps the memory of a name of an object destroyed earlier, so that
  /// copying a long name need not allocate (Instantiate names its copies so).
  static std::string SpareName(const std::string& name);

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string objectName, bool isTemplate);
  void Attach(std::unique_ptr<Component> component, bool runHooks);
  void RefreshActiveInHierarchy(bool runHooks);

  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = _transform; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    if (!includeInactive && !go.activeInHierarchy()) continue;
    if (T* c = go.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (const Transform* child : _transform->children())
    if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  GetComponents<T>(out);
  for (const Transform* child : _transform->children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
