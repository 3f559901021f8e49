/*
 * Keeps the list of animators and advances them once per Animation stage. Removal during the pass
 * only empties the entry, so the positions still to be visited don't shift, and the list is
 * compacted when the pass ends. Outside a pass, Remove compacts at once.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Scene& scene) {
  (void)scene;
  _animators.reserve(64);
}

void AnimatorSystem::Add(Animator& animator) {
  // Adding an animator twice keeps one entry, so it isn't evaluated twice in a pass.
  for (const Ref<Animator>& a : _animators)
    if (a == &animator) return;
  _animators.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  for (Ref<Animator>& a : _animators) {
    if (a == &animator) {
      a.Reset();
      _hasGaps = true;
      break;
    }
  }
  if (!_running && _hasGaps) {
    _animators.erase(
        std::remove_if(_animators.begin(), _animators.end(), [](const Ref<Animator>& a) { return !a; }),
        _animators.end());
    _hasGaps = false;
  }
}

void AnimatorSystem::OnComponentDestroyed(Component& component) {
  // Components of other types give null here and are ignored.
  if (Animator* a = dynamic_cast<Animator*>(&component)) Remove(*a);
}

void AnimatorSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Animation) return;
  _running = true;
  // An animator enabled by an event handler during this pass starts on the next frame.
  const size_t count = _animators.size();
  // Walks by index because an Add during the pass may reallocate the vector.
  for (size_t i = 0; i < count; ++i) {
    Animator* a = _animators[i].Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Evaluate(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                    : Time::DeltaTime());
  }
  _running = false;
  if (_hasGaps) {
    _animators.erase(
        std::remove_if(_animators.begin(), _animators.end(), [](const Ref<Animator>& a) { return !a; }),
        _animators.end());
    _hasGaps = false;
  }
}

}  // namespace engine
