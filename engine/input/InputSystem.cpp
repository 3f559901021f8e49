#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

namespace engine {
namespace {
// Every scene samples input from its first frame, whether or not it has a joystick yet.
const bool kDefaultSystem = Scene::AddDefaultSystem<InputSystem>();
}  // namespace

InputSystem::InputSystem(Scene& scene) : _scene(scene) {
  _joysticks.reserve(4);
}

void InputSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Input) return;
  // Input is process-wide; only the scene that runs the game samples it, so a second scene
  // (a tool's, a test's) never consumes this frame's Began/Ended.
  if (Scene::Active() != &_scene) return;
  Input::Sample();
  for (size_t i = 0; i < _joysticks.size(); ++i)
    if (Joystick* j = _joysticks[i].Get()) j->Sample();
}

void InputSystem::OnComponentDestroyed(Component& component) {
  if (auto* joystick = dynamic_cast<Joystick*>(&component)) Remove(*joystick);
}

void InputSystem::Add(Joystick& joystick) {
  if (std::find(_joysticks.begin(), _joysticks.end(), Ref<Joystick>(joystick)) == _joysticks.end())
    _joysticks.emplace_back(joystick);
}

void InputSystem::Remove(Joystick& joystick) {
  const ObjectHandle handle = joystick.Handle();
  _joysticks.erase(std::remove_if(_joysticks.begin(), _joysticks.end(),
                                  [&](const Ref<Joystick>& r) { return r.Handle() == handle || !r; }),
                   _joysticks.end());
}

}  // namespace engine
