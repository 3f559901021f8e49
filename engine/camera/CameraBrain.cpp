#include "engine/camera/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

float Ease(CameraBrain::BlendStyle style, float t) {
  switch (style) {
    case CameraBrain::BlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case CameraBrain::BlendStyle::Linear:
      return t;
    case CameraBrain::BlendStyle::Cut:
      break;
  }
  return 1.0f;
}
}  // namespace

VirtualCamera* CameraBrain::FindWinner() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : VirtualCamera::Enabled()) {
    VirtualCamera* c = ref.Get();
    if (!c || !c->IsLive() || &c->scene() != &scene() || c->gameObject().IsTemplate()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
      best = c;
  }
  return best;
}

void CameraBrain::BeginChange(VirtualCamera* winner) {
  VirtualCamera* previous = _active.Get();
  const bool blend =
      winner && _hasOutput && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0.0f;
  if (blend) {
    // Mid-blend, or with the old camera gone, start from the picture on the screen now.
    if (_blending || !previous || !previous->IsLive()) {
      _blendFrom.Reset();
      _blendFromPose = _output;
    } else {
      _blendFrom = previous;
      _blendFromPose = previous->state();
    }
    _blendStyle = defaultBlend.style;
    _blendDuration = defaultBlend.time;
    _blendElapsed = 0.0f;
    _blendWeight = 0.0f;
  }
  _blending = blend;
  _active = winner;
  onCameraActivated.Invoke(Ref<VirtualCamera>(winner), Ref<VirtualCamera>(previous));
}

void CameraBrain::LateUpdate() {
  const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  VirtualCamera* winner = FindWinner();
  if (winner != _active.Get() || (!winner && _active.WasSet())) BeginChange(winner);
  if (!winner) return;  // nothing to show: the output stays where it was

  winner->UpdateCameraState(dt);
  if (_blending) {
    if (VirtualCamera* from = _blendFrom.Get(); from && from->IsLive()) {
      from->UpdateCameraState(dt);
      _blendFromPose = from->state();
    } else {
      _blendFrom.Reset();  // it went away mid-blend: keep its last picture
    }
    // The frame that sees the change already advances the blend by its own time.
    _blendElapsed += dt;
    // Sixty steps of 1/60 s add up to a hair under one second in floats; a blend that close to
    // its end is done, so a blend of n frames' time ends in exactly n frames.
    constexpr float kEndSlack = 1e-4f;  // seconds
    const float t = _blendElapsed + kEndSlack >= _blendDuration ? 1.0f : _blendElapsed / _blendDuration;
    _blendWeight = Ease(_blendStyle, t);
    _output = CameraPose::Blend(_blendFromPose, winner->state(), _blendWeight);
    if (t >= 1.0f) _blending = false;
  } else {
    _output = winner->state();
  }
  _hasOutput = true;
  transform().SetPositionAndRotation(_output.position, _output.rotation);
  onOutputChanged.Invoke();
}

}  // namespace engine
