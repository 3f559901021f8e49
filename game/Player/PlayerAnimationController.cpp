/*
 * Turns the runner's state into animator parameters. Awake subscribes to the speed event, so speed
 * values arrive without further calls, while the carry count and the upgrade pop have to be pushed
 * in by a caller. Without an animator each update does nothing.
 */
#include "game/Player/PlayerAnimationController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(PlayerAnimationController, "PlayerAnimationController");

const int PlayerAnimationController::MoveSpeed = engine::Animator::StringToHash("MoveSpeed");
const int PlayerAnimationController::Carry = engine::Animator::StringToHash("Carry");
const int PlayerAnimationController::Upgrade = engine::Animator::StringToHash("Upgrade");

void PlayerAnimationController::Awake() {
  if (PlayerController* player = playerController.Get()) {
    player->OnMoveSpeedChanged.Subscribe(this, &PlayerAnimationController::UpdateMoveSpeed);
  } else {
    engine::Log::Error(name() + ": PlayerAnimationController.playerController is not set");
  }
}

void PlayerAnimationController::UpdateMoveSpeed(float moveSpeed) {
  if (engine::Animator* a = animator.Get()) a->SetFloat(MoveSpeed, moveSpeed);
}

void PlayerAnimationController::UpdateCarryCount(int carryCount) {
  if (engine::Animator* a = animator.Get()) a->SetBool(Carry, carryCount > 0);
}

// Calls at 0 s and 0.5 s clear the flag at 0.75 s and again at 1.25 s.
void PlayerAnimationController::UpgradeAnim() {
  if (engine::Animator* a = animator.Get()) a->SetBool(Upgrade, true);
  // Each call schedules its own reset; an earlier one still fires at its own time.
  engine::Tween::DelayedCall(
      UpgradeSeconds,
      [this] {
        // The animator is fetched again here because it may be gone once the delay ends.
        if (engine::Animator* a = animator.Get()) a->SetBool(Upgrade, false);
      },
      true)
      .SetLink(*this);
}
