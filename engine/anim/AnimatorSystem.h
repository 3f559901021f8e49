#pragma once
// Evaluates every enabled Animator of the scene once per frame, at the Animation stage (after the
// frame's Update hooks and routines, before LateUpdate), in the order they were enabled.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Animator;

class AnimatorSystem final : public SceneSystem {
 public:
  explicit AnimatorSystem(Scene& scene);

  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  std::vector<Ref<Animator>> _animators;
  bool _running = false;  // inside RunStage: removals leave a gap, filled afterwards
  bool _hasGaps = false;
};

}  // namespace engine
