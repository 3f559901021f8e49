#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
CanvasGroup::State CanvasGroup::Combine(const State& inherited) const {
  const State base = ignoreParentGroups ? State{} : inherited;
  return State{base.alpha * alpha, base.interactable && interactable, base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::EffectiveState(const Transform& t) {
  // Multiplication and "and" do not care about order, so walking up gives the same result as
  // combining from the top down, and can stop at the first group that ignores its parents.
  State s;
  for (const Transform* at = &t; at; at = at->parent()) {
    const CanvasGroup* group = at->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    s.alpha *= group->alpha;
    s.interactable = s.interactable && group->interactable;
    s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
    if (group->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
