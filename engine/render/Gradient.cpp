/*
 * Looks up a colour on a gradient by running one key search per channel: red, green and blue over
 * the colour keys, alpha over the alpha keys. The search relies on keys sorted by time, which
 * SetKeys and OnAfterDeserialize establish; code that edits the public lists directly must sort
 * them again.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key, class Get>
float Sample(const std::vector<Key>& keys, float t, GradientMode mode, float fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      // Fixed takes the later key of the pair, so a key's value covers the stretch leading up to
      // its time.
      if (mode == GradientMode::Fixed) return get(b);
      const float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 gives s = 0.1 / 0.4 = 0.25, a quarter of the way from a
      // to b.
      const float s = span > 0.0f ? (t - a.time) / span : 1.0f;
      return get(a) + (get(b) - get(a)) * s;
    }
  }
  return get(keys.back());
}

}  // namespace

void Gradient::OnAfterDeserialize() {
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
  OnAfterDeserialize();
}

Rgba Gradient::Evaluate(float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  Rgba out;
  out.r = Sample(colorKeys, t, mode, 1.0f, [](const GradientColorKey& k) { return k.color.r; });
  out.g = Sample(colorKeys, t, mode, 1.0f, [](const GradientColorKey& k) { return k.color.g; });
  out.b = Sample(colorKeys, t, mode, 1.0f, [](const GradientColorKey& k) { return k.color.b; });
  out.a = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return out;
}

}  // namespace engine
