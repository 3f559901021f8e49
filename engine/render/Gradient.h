#pragma once
// Colour gradients: colour keys and alpha keys over 0..1, blended or stepped.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
  Rgba color;       // alpha ignored: alpha comes from the alpha keys
  float time = 0.0f;  // 0..1
  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("time", time);
  }
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
  template <class V>
  void Reflect(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys;  // sorted by time on use
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  /// The colour at `time` (clamped to 0..1). White with no colour keys, opaque with no alpha keys.
  Rgba Evaluate(float time) const;
  /// Sets both key lists at once.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

  template <class V>
  void Reflect(V& v) {
    v("colorKeys", colorKeys);
    v("alphaKeys", alphaKeys);
    v("mode", mode);
  }
  void OnAfterDeserialize();
};

}  // namespace engine

#include "engine/core/EnumNames.h"
CHARGELOT_ENUM_NAMES(engine::GradientMode, {engine::GradientMode::Blend, "Blend"},
                     {engine::GradientMode::Fixed, "Fixed"});
