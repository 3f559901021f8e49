#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  _keys = std::move(keys);
  OnAfterDeserialize();
}

namespace {

// Key order by time, with keys whose time is not a number after every other: a total order, so
// sorting never meets the broken comparison NaN gives, and those keys take no part in Evaluate.
bool KeyBefore(float time, const Keyframe& key) {
  if (std::isnan(time)) return false;
  return std::isnan(key.time) || time < key.time;
}
bool KeysInOrder(const Keyframe& a, const Keyframe& b) { return KeyBefore(a.time, b); }

}  // namespace

void AnimationCurve::OnAfterDeserialize() { std::stable_sort(_keys.begin(), _keys.end(), KeysInOrder); }

void AnimationCurve::AddKey(const Keyframe& key) {
  _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key.time, KeyBefore), key);
}

std::vector<Keyframe>::const_iterator AnimationCurve::TimedEnd() const {
  return std::partition_point(_keys.begin(), _keys.end(), [](const Keyframe& k) { return !std::isnan(k.time); });
}

float AnimationCurve::StartTime() const {
  return TimedEnd() == _keys.begin() ? 0.0f : _keys.front().time;
}
float AnimationCurve::EndTime() const {
  const auto end = TimedEnd();
  return end == _keys.begin() ? 0.0f : (end - 1)->time;
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  const auto first = _keys.begin();
  const auto last = TimedEnd();
  if (last == first) return first->value;
  const Keyframe& front = *first;
  const Keyframe& back = *(last - 1);
  // Written as negations so that a time that is not a number reads as the start of the curve.
  if (!(time > front.time)) return front.value;
  if (!(time < back.time)) return back.value;
  // front.time < time < back.time: the first key strictly after `time` lies in (first, last - 1],
  // even if the keys were written out of order, so both keys of the segment exist.
  const auto it = std::upper_bound(first, last, time, KeyBefore);
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  const float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  // A key at an infinite time (or two keys too far apart for a float) holds the finite key's value.
  if (!std::isfinite(dt)) return std::isfinite(k0.time) ? k0.value : k1.value;
  // An infinite slope is a step; a slope that is not a number is taken as one too.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  const float value = h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
  // Slopes too steep for a float overflow the sum; the segment's start is the nearest sane answer.
  return std::isfinite(value) ? value : k0.value;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
  if (a._keys.size() != b._keys.size()) return false;
  for (size_t i = 0; i < a._keys.size(); ++i) {
    const Keyframe& x = a._keys[i];
    const Keyframe& y = b._keys[i];
    if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent || x.outTangent != y.outTangent)
      return false;
  }
  return true;
}

}  // namespace engine
