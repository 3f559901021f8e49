#include "game/Utilities/AutoAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(AutoAnimation, "AutoAnimation");

void AutoAnimation::OnValidate() {
  speed = std::max(speed, 0.0f);
}

void AutoAnimation::Awake() {
  _transform = &transform();
  InitAnimData();
  // There is no scene editor to validate authored values as they are typed, so they are put in
  // range here, once the loader or Instantiate has written them and before anything uses them.
  OnValidate();
}

void AutoAnimation::InitAnimData() {
  position.Init();
  rotation.Init();
  scale.Init();
}

void AutoAnimation::OnEnable() {
  if (startTime == StartTime::Default) return;
  // An enable re-bases the whole pose, rotation included: the first enable comes before the
  // first frame, and a rotation channel with root motion needs its start rotation by then.
  _startPoint = _transform->position();
  _startScale = _transform->localScale();
  CaptureStartRotation();
  if (startTime == StartTime::OnEnable) {
    _time = 0.0f;
    ApplyPose(0.0f);
    SetEnabled();
    return;
  }
  // Every enable schedules its own start; an earlier one still pending runs as well. The link
  // drops them with the component.
  engine::Tween::DelayedCall(
      startDelay,
      [this] {
        _time = 0.0f;
        SetEnabled();
      },
      true)
      .SetLink(*this);
}

void AutoAnimation::Start() {
  if (speedMultiplier == 0.0f) speedMultiplier = 1.0f;
  if (!_startRotationCaptured) CaptureStartRotation();
  if (startTime != StartTime::Default) return;
  _startPoint = _transform->position();
  _startScale = _transform->localScale();
  ApplyPose(0.0f);
  SetEnabled();
}

void AutoAnimation::Update() {
  if (isEnabled) Step();
}

void AutoAnimation::Play() {
  _time = 0.0f;
  isEnabled = true;
  Step();
}

void AutoAnimation::SetEnabled() {
  if (!randomStart) {
    isEnabled = true;
    return;
  }
  const float delay =
      engine::Random::Range(std::min(startRange.x, startRange.y), std::max(startRange.x, startRange.y));
  engine::Tween::DelayedCall(delay, [this] { isEnabled = true; }, true).SetLink(*this);
}

void AutoAnimation::SetStartPoints() {
  _startPoint = _transform->position();
  _startScale = _transform->localScale();
  CaptureStartRotation();
}

void AutoAnimation::CaptureStartRotation() {
  // Captured in the space the rotation channel writes, so a local channel under a turned parent
  // re-bases on the rotation it actually sets.
  _startRotation = rotation.local ? _transform->localRotation() : _transform->rotation();
  _startRotationCaptured = true;
}

void AutoAnimation::PinPongTimeSet() {
  if (_time > 1.0f) {
    _time = 1.0f;
    speed = -speed;
  } else if (_time < 0.0f) {
    _time = 0.0f;
    speed = -speed;
  }
}

void AutoAnimation::Step() {
  switch (animationMode) {
    case AnimationMode::Default:
      if (_time > 1.0f) {
        ApplyPose(1.0f);
        isEnabled = false;
        return;
      }
      break;
    case AnimationMode::Loop:
      if (_time > 1.0f) _time = std::fmod(_time, 1.0f);
      break;
    case AnimationMode::AdditiveLoop:
      if (_time > 1.0f) {
        // The cycle's end pose, not the last pose a frame happened to show, is the next start:
        // otherwise each cycle would fall short by however far the last frame was from 1.
        ApplyPose(1.0f);
        SetStartPoints();
        _time = std::fmod(_time, 1.0f);
      }
      break;
    case AnimationMode::PingPong:
      PinPongTimeSet();
      break;
  }
  ApplyPose(_time);
  _time += engine::Time::DeltaTime() * speed * speedMultiplier;
}

void AutoAnimation::ApplyPose(float t) {
  MoveCurve(t);
  RotateCurve(t);
  ScaleCurve(t);
}

void AutoAnimation::MoveCurve(float t) {
  if (!position.DrivesAnything()) return;
  engine::Transform& tr = *_transform;
  const engine::Vec3 v = position.Evaluate(t);
  if (applyRootMotion) {
    tr.SetPosition(_startPoint + v);
    return;
  }
  engine::Vec3 p = tr.position();
  for (int axis = 0; axis < 3; ++axis)
    if (position.Drives(axis)) p[axis] = v[axis];
  tr.SetPosition(p);
}

void AutoAnimation::RotateCurve(float t) {
  if (!rotation.DrivesAnything()) return;
  engine::Transform& tr = *_transform;
  const engine::Vec3 v = rotation.Evaluate(t);
  engine::Quat q{1.0f, 0.0f, 0.0f, 0.0f};
  if (applyRootMotion) {
    q = engine::Math::Euler(v) * _startRotation;
  } else {
    // Undriven axes keep their current angle, read in the space the result is written in.
    engine::Vec3 u = rotation.local ? tr.localEulerAngles() : tr.eulerAngles();
    for (int axis = 0; axis < 3; ++axis)
      if (rotation.Drives(axis)) u[axis] = v[axis];
    q = engine::Math::Euler(u);
  }
  if (rotation.local) {
    tr.SetLocalRotation(q);
  } else {
    tr.SetRotation(q);
  }
}

void AutoAnimation::ScaleCurve(float t) {
  if (!scale.DrivesAnything()) return;
  engine::Transform& tr = *_transform;
  const engine::Vec3 v = scale.Evaluate(t);
  engine::Vec3 s = applyRootMotion ? _startScale : tr.localScale();
  for (int axis = 0; axis < 3; ++axis) {
    if (!scale.Drives(axis)) continue;
    s[axis] = applyRootMotion ? _startScale[axis] * v[axis] : v[axis];
  }
  tr.SetLocalScale(s);
}
