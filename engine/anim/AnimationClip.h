#pragma once
// A keyframed animation authored in data: curves on properties of the animated object or of
// objects below it, and named events at clip times.

#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/render/AnimationCurve.h"

namespace engine {

class AnimationClip {
 public:
  /// What one curve drives. Euler angles are degrees (z, then x, then y, like the Transform);
  /// colours are 0..1; anchored positions are canvas units.
  enum class Property {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,            // the Graphic on the target object
    CanvasGroupAlpha,  // the CanvasGroup on the target object
    AnchoredPositionX,
    AnchoredPositionY,  // the RectTransform on the target object
  };

  /// One animated property.
  struct Curve {
    /// Names from the animated object down to the target, '/' between them ("Body/Arm"); empty
    /// for the animated object itself.
    std::string path;
    Property property = Property::LocalPositionX;
    AnimationCurve curve;  // time in seconds from the clip's start

    template <class V>
    void Reflect(V& v) {
      v("path", path);
      v("property", property);
      v("curve", curve);
    }
  };

  /// A named moment of the clip; the Animator reports it through onAnimationEvent.
  struct ClipEvent {
    float time = 0.0f;  // seconds from the clip's start
    std::string function;

    template <class V>
    void Reflect(V& v) {
      v("time", time);
      v("function", function);
    }
  };

  std::string name;
  /// Seconds; 0 takes the time of the last key of any curve.
  float length = 0.0f;
  /// Looping clips wrap their time; others hold their last pose.
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;

  /// `length`, or the last key time when it is 0.
  float Length() const;
  /// Clip time sampled at `stateSeconds` seconds into the state (wrapped or clamped).
  float SampleTime(float stateSeconds) const;

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("length", length);
    v("loop", loop);
    v("curves", curves);
    v("events", events);
  }
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::AnimationClip::Property,
                     {engine::AnimationClip::Property::LocalPositionX, "LocalPositionX"},
                     {engine::AnimationClip::Property::LocalPositionY, "LocalPositionY"},
                     {engine::AnimationClip::Property::LocalPositionZ, "LocalPositionZ"},
                     {engine::AnimationClip::Property::LocalEulerX, "LocalEulerX"},
                     {engine::AnimationClip::Property::LocalEulerY, "LocalEulerY"},
                     {engine::AnimationClip::Property::LocalEulerZ, "LocalEulerZ"},
                     {engine::AnimationClip::Property::LocalScaleX, "LocalScaleX"},
                     {engine::AnimationClip::Property::LocalScaleY, "LocalScaleY"},
                     {engine::AnimationClip::Property::LocalScaleZ, "LocalScaleZ"},
                     {engine::AnimationClip::Property::ColorR, "ColorR"},
                     {engine::AnimationClip::Property::ColorG, "ColorG"},
                     {engine::AnimationClip::Property::ColorB, "ColorB"},
                     {engine::AnimationClip::Property::ColorA, "ColorA"},
                     {engine::AnimationClip::Property::CanvasGroupAlpha, "CanvasGroupAlpha"},
                     {engine::AnimationClip::Property::AnchoredPositionX, "AnchoredPositionX"},
                     {engine::AnimationClip::Property::AnchoredPositionY, "AnchoredPositionY"});
