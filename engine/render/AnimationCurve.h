#pragma once
// Keyframed curves: keys with in and out tangents, cubic Hermite between them, clamped to the
// first and last key outside their range. Authored in data files.
//
// Evaluate is safe for any keys and any time: a time that is not a number reads as the first key,
// keys whose time is not a number are kept but ignored, and finite key values give a finite result.

#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key (value per second)
  float outTangent = 0.0f;  // slope leaving this key; an infinite slope holds the value (a step)

  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("value", value);
    // An infinite slope is how a stepped key is written.
    v("inTangent", inTangent, InfinityAllowed{});
    v("outTangent", outTangent, InfinityAllowed{});
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// The curve's value at `time`; 0 with no keys, the key's value with one. NaN reads as the
  /// start, +-infinity as the ends.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return _keys; }
  /// Replaces the keys (sorted by time).
  void SetKeys(std::vector<Keyframe> keys);
  void AddKey(const Keyframe& key);
  int length() const { return static_cast<int>(_keys.size()); }
  /// Time of the first and last key that has a time (0 when none has).
  float StartTime() const;
  float EndTime() const;

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// An S-shaped ease from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  template <class V>
  void Reflect(V& v) {
    v("keys", _keys);
  }
  /// Restores the key order after the keys were written directly (by a loader).
  void OnAfterDeserialize();

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

 private:
  // The end of the keys that have a time (those whose time is not a number sort last).
  std::vector<Keyframe>::const_iterator TimedEnd() const;
  std::vector<Keyframe> _keys;
};

}  // namespace engine
