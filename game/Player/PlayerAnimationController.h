#pragma once
// Feeds the runner's animation: its walking speed every frame, whether it carries something, and
// a short upgrade pop.

#include "game/Player/PlayerController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerAnimationController : public engine::Component {
 public:
  /// The runner's animation state machine (parameters "MoveSpeed", "Carry", "Upgrade").
  engine::Ref<engine::Animator> animator;
  /// The runner whose speed the animation follows; subscribed to when this is created.
  engine::Ref<PlayerController> playerController;

  /// Parameter ids, hashed once for the class.
  static const int MoveSpeed;
  static const int Carry;
  static const int Upgrade;
  /// Seconds of real time the "Upgrade" flag stays set.
  static constexpr float UpgradeSeconds = 0.75f;

  /// Sets "MoveSpeed" (the joystick deflection, 0..1).
  void UpdateMoveSpeed(float moveSpeed);
  /// Sets "Carry" while the runner carries at least one item.
  void UpdateCarryCount(int carryCount);
  /// Sets "Upgrade", and clears it again UpgradeSeconds of real time later.
  void UpgradeAnim();

  template <class V>
  void Reflect(V& v) {
    v("animator", animator);
    v("playerController", playerController);
  }

 protected:
  void Awake() override;
};
