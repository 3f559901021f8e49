#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Memory of destroyed objects' component lists and long names, for the objects made after them:
// objects come and go all game long, and their lists and names are of the same few sizes. Capped,
// so that a burst of destruction does not keep memory for ever.
constexpr size_t kMostSpares = 1024;
// Never destroyed: objects may still go after static destruction has begun.
std::vector<std::vector<std::unique_ptr<Component>>>& SpareLists() {
  static auto* lists = new std::vector<std::vector<std::unique_ptr<Component>>>();
  return *lists;
}
std::vector<std::string>& SpareNames() {
  static auto* names = new std::vector<std::string>();
  return *names;
}
}  // namespace

std::string GameObject::SpareName(const std::string& name) {
  std::vector<std::string>& spares = SpareNames();
  if (name.size() <= std::string().capacity() || spares.empty()) return name;
  std::string s = std::move(spares.back());
  spares.pop_back();
  s.assign(name);
  return s;
}

GameObject::GameObject(Scene& scene, std::string objectName, bool isTemplate)
    : _scene(&scene), _isTemplate(isTemplate), name(std::move(objectName)) {
  if (!SpareLists().empty()) {
    _components = std::move(SpareLists().back());
    SpareLists().pop_back();
  }
  auto transform = std::make_unique<Transform>();
  transform->_gameObject = this;
  transform->_awoken = true;  // a Transform has no hooks to run
  _transform = transform.get();
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  _components.clear();
  if (_components.capacity() > 0 && SpareLists().size() < kMostSpares) SpareLists().push_back(std::move(_components));
  if (name.capacity() > std::string().capacity() && SpareNames().size() < kMostSpares)
    SpareNames().push_back(std::move(name));
}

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
