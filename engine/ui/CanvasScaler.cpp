/*
 * Works out how many pixels one canvas unit takes, either a fixed factor or one derived from the
 * screen's ratio to a reference resolution, and keeps the last answer for repeated queries.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {
float CanvasScaler::ComputeScaleFactor(const Vec2& screenPixels) const {
  const Inputs now{screenPixels, uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
  if (now == _lastInputs) return _lastFactor;
  _lastFactor = Compute(screenPixels);
  _lastInputs = now;
  return _lastFactor;
}

float CanvasScaler::Compute(const Vec2& screenPixels) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::exp2(std::max(logWidth, logHeight));
  const float match = Math::Clamp01(matchWidthOrHeight);
  // With ratios 1 and 2 the logs are 0 and 1, so a match of 0.5 gives 2^0.5, about 1.41, not the
  // plain average 1.5.
  return std::exp2(Math::LerpUnclamped(logWidth, logHeight, match));
}

}  // namespace engine
