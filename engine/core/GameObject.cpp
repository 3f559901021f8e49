#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName, bool isTemplate)
    : _scene(&scene), _isTemplate(isTemplate), name(std::move(objectName)) {
  auto transform = std::make_unique<Transform>();
  transform->_gameObject = this;
  transform->_awoken = true;  // a Transform has no hooks to run
  _transform = transform.get();
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  Attach(std::move(component), true);
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool runHooks) {
  Component& c = *component;
  c._gameObject = this;
  _components.push_back(std::move(component));
  _scene->NoteStructureChange();
  if (_isTemplate) return;
  _scene->RegisterComponent(c);
  if (runHooks && _activeInHierarchy && !_destroyRequested) {
    _scene->RunAwake(c);
    _scene->RunEnable(c);
    _scene->QueueStart(c);
  }
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy(!_isTemplate);
}

void GameObject::RefreshActiveInHierarchy(bool runHooks) {
  const Transform* parent = _transform->parent();
  const bool now = _activeSelf && (parent == nullptr || parent->gameObject()._activeInHierarchy);
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  _scene->NoteStructureChange();
  if (runHooks && !_destroyRequested) {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < _components.size(); ++i) {
      Component& c = *_components[i];
      if (now) {
        _scene->RunAwake(c);
        _scene->RunEnable(c);
        _scene->QueueStart(c);
      } else {
        _scene->RunDisable(c);
      }
    }
  }
  for (size_t i = 0; i < _transform->_children.size(); ++i)
    _transform->_children[i]->gameObject().RefreshActiveInHierarchy(runHooks);
}

}  // namespace engine
