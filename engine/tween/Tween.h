#pragma once
// Starting tweens: the calls game code makes.
//
// A tween changes a value over time, once per frame in the tween step (after routines, before
// LateUpdate). One created during frame N first advances in frame N+1, by that frame's scaled
// time (or real time with SetUnscaledTime). A tween of duration d completes in the first frame
// whose summed time since creation reaches d, landing exactly on its end value. Start values are
// read when the tween starts (after its delay).
//
// A tween on a transform (or any target) is killed without callbacks when the target is
// destroyed; SetLink ties any tween or delayed call to an owner in the same way. So no tween ever
// writes to, or calls back into, a destroyed object.
//
//   Tween::Move(transform(), dockPosition, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Dock(); });
//   Tween::DelayedCall(2.0f, [this] { ShowHint(); }).SetLink(*this);

#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;

class Tween {
 public:
  /// Moves a transform to a world position.
  static TweenHandle Move(Transform& target, const Vec3& endPosition, float seconds);
  /// Moves a transform to a position relative to its parent.
  static TweenHandle MoveLocal(Transform& target, const Vec3& endLocalPosition, float seconds);
  /// Turns a transform to a world rotation, the shortest way.
  static TweenHandle Rotate(Transform& target, const Quat& endRotation, float seconds);
  /// Turns a transform to a world rotation given as Euler degrees, the shortest way.
  static TweenHandle Rotate(Transform& target, const Vec3& endEulerDegrees, float seconds);
  static TweenHandle RotateLocal(Transform& target, const Quat& endLocalRotation, float seconds);
  static TweenHandle RotateLocal(Transform& target, const Vec3& endLocalEulerDegrees, float seconds);
  /// Scales a transform to a local scale.
  static TweenHandle Scale(Transform& target, const Vec3& endLocalScale, float seconds);
  static TweenHandle Scale(Transform& target, float endUniformScale, float seconds);

  /// Changes a colour, all four channels, through a getter and a setter.
  static TweenHandle Color(TweenGetter<Rgba> getter, TweenSetter<Rgba> setter,
                           const Rgba& endColor, float seconds);
  /// Changes only the alpha of a colour; its other channels are read fresh each frame.
  static TweenHandle Fade(TweenGetter<Rgba> getter, TweenSetter<Rgba> setter,
                          float endAlpha, float seconds);
  /// Runs a float from `from` to `to`, handing each frame's value to `onValue`.
  static TweenHandle Value(float from, float to, float seconds, InlineFunction<void(float), 48> onValue);

  /// The generic tween of a float, Vec2, Vec3 or Rgba through a getter and a setter; other
  /// modules build their own tweens on it (give it a target with SetTarget).
  template <class T>
  static TweenHandle To(std::type_identity_t<TweenGetter<T>> getter,
                        std::type_identity_t<TweenSetter<T>> setter, const T& endValue,
                        float seconds) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Rgba>,
                  "Tween::To runs a float, Vec2, Vec3 or Rgba");
    return ToLanes([getter = std::move(getter)] { return ToVec4(getter()); },
                   [setter = std::move(setter)](const Vec4& v) { setter(FromVec4<T>(v)); }, ToVec4(endValue),
                   seconds);
  }

  /// Calls `callback` once after `seconds` (of scaled time, or real time with `unscaledTime`).
  /// A delayed call is a tween with no target: link it to an owner with SetLink.
  static TweenHandle DelayedCall(float seconds, TweenCallback callback, bool unscaledTime = false);
  /// A new, empty sequence in the active scene.
  static SequenceHandle Sequence();

  /// Kills every tween whose target is `target` (with `complete`, each jumps to its end and
  /// fires OnComplete first). Returns how many were killed.
  static int KillTweensOf(const Object& target, bool complete = false);

 private:
  static TweenHandle ToLanes(TweenLaneGetter getter, TweenLaneSetter setter,
                             const Vec4& endValue, float seconds);
  static Vec4 ToVec4(float v) { return Vec4(v, 0.0f, 0.0f, 0.0f); }
  static Vec4 ToVec4(const Vec2& v) { return Vec4(v, 0.0f, 0.0f); }
  static Vec4 ToVec4(const Vec3& v) { return Vec4(v, 0.0f); }
  static Vec4 ToVec4(const Rgba& v) { return v.ToVec4(); }
  template <class T>
  static T FromVec4(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
      return v.x;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return Vec2(v);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return Vec3(v);
    } else {
      return Rgba(v);
    }
  }
};

}  // namespace engine
