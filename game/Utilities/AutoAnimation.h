#pragma once
// Moves, turns and scales its own object along authored curves over normalised time 0..1: once,
// looping, looping from its own end pose, or back and forth. Placed on decorative objects.

#include "game/Utilities/AnimData.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class AutoAnimation : public engine::Component {
 public:
  /// When the animation starts.
  enum class StartTime {
    Default,          ///< before the object's first frame
    OnEnable,         ///< at every enable
    OnEnableDelayed,  ///< startDelay seconds of real time after every enable
  };
  /// What happens when the time passes 1.
  enum class AnimationMode {
    Default,       ///< play once, stop on the pose at exactly 1
    Loop,          ///< wrap back to the start
    PingPong,      ///< turn round at each end (the sign of speed flips)
    AdditiveLoop,  ///< wrap, taking the end pose as the next cycle's start pose
  };

  StartTime startTime = StartTime::Default;
  /// Enable only after a random delay of real time drawn from startRange (seconds, both ends in).
  bool randomStart = false;
  engine::Vec2 startRange{0.0f, 0.0f};
  /// World coordinates.
  AnimData position;
  /// Euler angles in degrees, world or local (rotation.local).
  AnimData rotation;
  /// Local scale factors.
  AnimData scale;
  /// Curve values are offsets from the pose captured at the start instead of absolute values.
  bool applyRootMotion = false;
  AnimationMode animationMode = AnimationMode::Default;
  /// Normalised time per second of scaled time; never negative as authored, flipped in PingPong.
  float speed = 1.0f;
  /// Seconds of real time between an enable and the start, for OnEnableDelayed.
  float startDelay = 0.0f;
  /// The animation advances only while true.
  bool isEnabled = true;
  /// Extra factor on speed; an authored 0 is taken as 1.
  float speedMultiplier = 1.0f;

  /// Restarts from time 0 in any mode, keeping the speed's sign, and shows the pose at 0 at once.
  void Play();
  /// Puts authored values in range (speed at least 0). Runs at creation, after loading or
  /// copying and before first use; tools may call it after editing a value.
  void OnValidate();

  /// The normalised time the next step applies.
  float time() const { return _time; }

  template <class V>
  void Reflect(V& v) {
    v("startTime", startTime);
    v("randomStart", randomStart);
    v("startRange", startRange);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("applyRootMotion", applyRootMotion);
    v("animationMode", animationMode);
    v("speed", speed);
    v("startDelay", startDelay);
    v("isEnabled", isEnabled);
    v("speedMultiplier", speedMultiplier);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void InitAnimData();
  void SetEnabled();
  void SetStartPoints();
  void CaptureStartRotation();
  void PinPongTimeSet();
  /// One frame's step: wrap or stop by mode, apply the pose, advance the time.
  void Step();
  void ApplyPose(float t);
  void MoveCurve(float t);
  void RotateCurve(float t);
  void ScaleCurve(float t);

  float _time = 0.0f;
  engine::Vec3 _startPoint{0.0f};
  engine::Quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 _startScale{1.0f};
  bool _startRotationCaptured = false;
  engine::Ref<engine::Transform> _transform;
};

CHARGELOT_ENUM_NAMES(AutoAnimation::StartTime, {AutoAnimation::StartTime::Default, "Default"},
                     {AutoAnimation::StartTime::OnEnable, "OnEnable"},
                     {AutoAnimation::StartTime::OnEnableDelayed, "OnEnableDelayed"});
CHARGELOT_ENUM_NAMES(AutoAnimation::AnimationMode, {AutoAnimation::AnimationMode::Default, "Default"},
                     {AutoAnimation::AnimationMode::Loop, "Loop"},
                     {AutoAnimation::AnimationMode::PingPong, "PingPong"},
                     {AutoAnimation::AnimationMode::AdditiveLoop, "AdditiveLoop"});
