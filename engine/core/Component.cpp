#include "engine/core/Component.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

uint32_t Component::AssignTypeNumber() const {
  // One numbering for the process: all game code runs on the main thread. Number 0 means "not
  // yet asked", so numbers start at 1.
  static std::unordered_map<std::type_index, uint32_t> numbers;
  const std::type_index type(typeid(*this));
  auto it = numbers.find(type);
  if (it == numbers.end()) it = numbers.emplace(type, static_cast<uint32_t>(numbers.size() + 1)).first;
  _typeNumber = static_cast<uint16_t>(it->second);
  return _typeNumber;
}

namespace detail {
void GrowTypeAnswers(std::vector<uint8_t>& answers, uint32_t number) {
  // Room for a few more classes at once, so that tables grow only while classes are first met.
  answers.resize(std::max<size_t>(static_cast<size_t>(number) + 1, answers.size() + 32), 0);
}
}  // namespace detail

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const std::string& Component::name() const { return _gameObject->name; }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  scene().NoteStructureChange();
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
