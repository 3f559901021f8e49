#pragma once
// Fades and input switches for a whole branch of the UI.
//
// The effective values at an object combine every enabled CanvasGroup on it and above it: alphas
// multiply, and interactable / blocksRaycasts are off when any of those groups has them off. A
// group with ignoreParentGroups stops the combination there: the groups above it do not count.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  /// The values in force at one object.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  float alpha = 1.0f;          // 0..1, multiplies every graphic below
  bool interactable = true;    // false: buttons below do not respond
  bool blocksRaycasts = true;  // false: the pointer passes through every graphic below
  bool ignoreParentGroups = false;

  /// This group applied on top of the state inherited from above (the group must be enabled).
  State Combine(const State& inherited) const;
  /// The effective state at `t`, from every enabled group on it and above it.
  static State EffectiveState(const Transform& t);

  template <class V>
  void Reflect(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace engine
