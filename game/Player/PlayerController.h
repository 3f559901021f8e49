#pragma once
// The runner character's movement: it turns towards the joystick direction, walks along its own
// facing at a speed proportional to the deflection, and falls under gravity when airborne.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/spline/Spline.h"

// Global namespace: the level root record forward-declares it so.
class PlayerController : public engine::Component {
 public:
  /// Receives the joystick deflection (0..1) every frame, 0 while the input is inactive.
  engine::Event<float> OnMoveSpeedChanged;
  /// Moves the runner with collision and reports whether it stands on ground.
  engine::Ref<engine::CharacterController> characterController;
  /// Metres per second at full deflection.
  float moveSpeed = 1.0f;
  /// Rate of turning towards the target heading, per second (blend factor per second).
  float angleLerpSpeed = 5.0f;

  /// Receives the road splines of the level built for this runner; nothing is kept.
  void SetSplineList(const std::vector<engine::Ref<engine::Spline>>& activeLevelSplineList);
  /// Speed upgrade: the multiplier becomes level x 0.075 + 1 (level 4 walks 1.3 times as fast).
  void UpdateMoveSpeed(int moveSpeedLevel);

  /// Heading in degrees, clockwise from world forward, that the runner turns towards.
  float targetAngle() const { return _targetAngle; }
  /// The speed upgrade factor.
  float moveSpeedMultiplier() const { return _moveSpeedMultiplier; }
  /// Accumulated falling velocity, world units per second before the speed factors.
  engine::Vec3 gravityMove() const { return _gravityMove; }

  template <class V>
  void Reflect(V& v) {
    v("characterController", characterController);
    v("moveSpeed", moveSpeed);
    v("angleLerpSpeed", angleLerpSpeed);
  }

 protected:
  /// Takes the joystick from the pointer input and points both cameras at the runner.
  void Start() override;
  void Update() override;

 private:
  void ApplyTransform();
  void ApplyRotation(const engine::Vec2& direction, float length);
  void ApplyMove(float length);

  engine::Ref<engine::Joystick> _joystick;
  engine::Vec3 _gravityMove{0.0f};
  float _targetAngle = 0.0f;
  float _moveSpeedMultiplier = 1.0f;
  bool _warnedNoInput = false;
};
