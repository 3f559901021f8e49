#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  _keys = std::move(keys);
  OnAfterDeserialize();
}

void AnimationCurve::OnAfterDeserialize() {
  std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  _keys.insert(at, key);
}

float AnimationCurve::StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
float AnimationCurve::EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // First key strictly after `time`; the segment is [i-1, i].
  const auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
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
