/*
 * Keeps one process-wide list of enabled virtual cameras and works out each camera's pose for the
 * frame. OnEnable and OnDisable maintain the list, while a shared counter stamps the activation
 * order. UpdateCameraState settles the position first, then the rotation as seen from it, and
 * keeps both in _raw, where the next frame's damping starts. Shake goes only into _state, so it
 * never feeds back into the damping.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

uint64_t g_nextActivation = 0;

std::vector<Ref<VirtualCamera>>& EnabledList() {
  static std::vector<Ref<VirtualCamera>> list;
  return list;
}

// Fraction of a gap closed in `dt` seconds when 99% of it closes in `damping` seconds.
float DampFactor(float damping, float dt) {
  if (damping <= 0.0f) return 1.0f;
  constexpr float kLn100 = 4.60517019f;
  // Independent of frame rate: with damping 0.5, one step of 0.25 s closes 90% and a second leaves
  // 1%, just as a single 0.5 s step would.
  return 1.0f - std::exp(-kLn100 * dt / damping);
}
}  // namespace

const std::vector<Ref<VirtualCamera>>& VirtualCamera::Enabled() {
  return EnabledList();
}

void VirtualCamera::Prioritize() {
  _activationOrder = ++g_nextActivation;
}

void VirtualCamera::OnEnable() {
  Prioritize();
  EnabledList().emplace_back(*this);
}

void VirtualCamera::OnDisable() {
  auto& list = EnabledList();
  const ObjectHandle self = Handle();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Ref<VirtualCamera>& r) { return r.Handle() == self || !r; }),
             list.end());
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
  const int frame = Time::FrameCount();
  if (frame == _lastUpdateFrame) return;
  // The initial -1000 makes a camera's first update count as a break, so nothing is damped from
  // the default _raw.
  const bool continuous = _lastUpdateFrame == frame - 1;
  _lastUpdateFrame = frame;

  Transform& self = transform();
  Vec3 position = self.position();
  if (Transform* target = follow.Get()) {
    const Vec3 offset = followSpace == FollowSpace::Target ? target->rotation() * followOffset : followOffset;
    const Vec3 desired = target->position() + offset;
    position = continuous ? _raw.position + (desired - _raw.position) * DampFactor(followDamping, deltaTime)
                          : desired;
  }
  Quat rotation = self.rotation();
  if (Transform* target = lookAt.Get()) {
    const Vec3 toTarget = target->position() - position;
    // Standing on the target there is no direction to face: keep the last rotation.
    const Quat desired = glm::length(toTarget) > 1e-5f ? Math::LookRotation(toTarget)
                                                       : (continuous ? _raw.rotation : rotation);
    rotation =
        continuous ? Math::Slerp(_raw.rotation, desired, DampFactor(lookAtDamping, deltaTime)) : desired;
  }
  // With neither target set, the transform is only read, so other code can move the camera.
  if (follow || lookAt) self.SetPositionAndRotation(position, rotation);

  _raw.position = position;
  _raw.rotation = rotation;
  _raw.fieldOfView = fieldOfView;
  _state = _raw;
  if (CameraNoise* noise = GetComponent<CameraNoise>(); noise && noise->IsActiveAndEnabled()) {
    // The clock runs even at zero gain; only the offsets are skipped.
    noise->Advance(deltaTime);
    if (noise->amplitudeGain != 0.0f) {
      _state.position += rotation * noise->PositionOffset();
      // Multiplying on the right turns about the camera's own axes.
      _state.rotation = rotation * Math::Euler(noise->RotationOffset());
    }
  }
}

}  // namespace engine
