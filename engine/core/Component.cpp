#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const std::string& Component::name() const { return _gameObject->name; }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_gameObject->IsTemplate() || !_gameObject->activeInHierarchy()) return;
  Scene& s = scene();
  if (enabled) {
    s.RunEnable(*this);
    s.QueueStart(*this);
  } else {
    s.RunDisable(*this);
  }
}

}  // namespace engine
