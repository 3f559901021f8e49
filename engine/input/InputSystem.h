#pragma once
// The scene's input stage: samples Input at step 1 of the frame, then lets the on-screen
// joysticks read the new touches, so Update sees settled axes.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Joystick;

class InputSystem final : public SceneSystem {
 public:
  explicit InputSystem(Scene& scene);

  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;

  /// Joysticks register while enabled (Joystick does this itself).
  void Add(Joystick& joystick);
  void Remove(Joystick& joystick);

 private:
  Scene& _scene;
  std::vector<Ref<Joystick>> _joysticks;
};

}  // namespace engine
