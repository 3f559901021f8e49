#pragma once
// The brain on the real camera's object: shows the winning virtual camera.
//
// Every LateUpdate it picks the live VirtualCamera of highest priority (ties: the most recently
// enabled or prioritised). When the winner changes it blends from what the screen showed to the
// new camera over defaultBlend.time seconds — position lerped, rotation slerped, field of view
// lerped — then follows the winner. The blend starts from the outgoing camera, which keeps
// moving with its targets; a blend interrupted by another change starts from the blended pose
// of that moment instead, so the picture never jumps. The first camera, a Cut style or a blend
// time of 0 or less switch at once. The result is written onto this object's Transform and
// offered as outputPose()/outputFieldOfView() for whoever configures the real camera.

#include "engine/camera/CameraPose.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"

namespace engine {

class CameraBrain final : public Component {
 public:
  enum class BlendStyle {
    Cut,        // switch at once
    EaseInOut,  // smoothstep: slow out of the old camera, slow into the new
    Linear,
  };
  struct Blend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds; 0 or less cuts
    template <class V>
    void Reflect(V& v) {
      v("style", style);
      v("time", time);
    }
  };

  /// The blend used for every change of camera; read when the change is seen, so set it first.
  Blend defaultBlend;
  /// Blends and damping run on real time instead of game time (they then go on while paused).
  bool ignoreTimeScale = false;

  /// Fires in LateUpdate when the winning camera changes: (new camera, previous camera, either
  /// may be empty), before this frame's output is written.
  Event<Ref<VirtualCamera>, Ref<VirtualCamera>> onCameraActivated;
  /// Fires at the end of every LateUpdate that wrote the output.
  Event<> onOutputChanged;

  /// The camera being shown (or blended to); empty before the first LateUpdate or without one.
  Ref<VirtualCamera> activeCamera() const { return _active; }
  bool isBlending() const { return _blending; }
  /// Eased progress of the running blend, 0..1 (1 when not blending).
  float blendWeight() const { return _blending ? _blendWeight : 1.0f; }
  /// The pose written last, shake included.
  const CameraPose& outputPose() const { return _output; }
  /// Vertical degrees for the real camera.
  float outputFieldOfView() const { return _output.fieldOfView; }

  template <class V>
  void Reflect(V& v) {
    v("defaultBlend", defaultBlend);
    v("ignoreTimeScale", ignoreTimeScale);
  }

 protected:
  void LateUpdate() override;

 private:
  VirtualCamera* FindWinner() const;
  void BeginChange(VirtualCamera* winner);

  Ref<VirtualCamera> _active;
  CameraPose _output;
  bool _hasOutput = false;

  bool _blending = false;
  BlendStyle _blendStyle = BlendStyle::EaseInOut;
  float _blendDuration = 0.0f;
  float _blendElapsed = 0.0f;
  float _blendWeight = 0.0f;
  Ref<VirtualCamera> _blendFrom;  // empty: blend from _blendFromPose, a still picture
  CameraPose _blendFromPose;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::CameraBrain::BlendStyle, {engine::CameraBrain::BlendStyle::Cut, "Cut"},
                     {engine::CameraBrain::BlendStyle::EaseInOut, "EaseInOut"},
                     {engine::CameraBrain::BlendStyle::Linear, "Linear"});
