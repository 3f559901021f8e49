#pragma once
// How many pixels one canvas unit takes on this screen. Sits next to a root Canvas; without one
// a canvas unit is one pixel.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize,  // the layout is authored for `referenceResolution` and scaled to fit
  };

  /// How ScaleWithScreenSize meets a screen of another shape than the reference.
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blends the width and height ratios by matchWidthOrHeight
    Expand,              // the smaller ratio: the canvas is never smaller than the reference on either axis
    Shrink,              // the larger ratio: the canvas is never larger than the reference on either axis
  };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// Screen size, pixels, the layout is authored for (a portrait phone).
  Vec2 referenceResolution{1080.0f, 1920.0f};
  /// 0 scales by the width ratio, 1 by the height ratio; in between blends the two
  /// logarithmically, so that halving one side and doubling the other keeps the scale.
  float matchWidthOrHeight = 0.0f;
  /// Pixels per canvas unit in ConstantPixelSize mode.
  float scaleFactor = 1.0f;

  /// Pixels per canvas unit on a screen of `screenPixels`. The layout asks for it many times a
  /// frame: the last answer is kept, with what it was worked out from.
  float ComputeScaleFactor(const Vec2& screenPixels) const;

  template <class V>
  void Reflect(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("screenMatchMode", screenMatchMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
  }

 private:
  float Compute(const Vec2& screenPixels) const;

  struct Inputs {
    Vec2 screen{-1.0f};
    ScaleMode mode = ScaleMode::ConstantPixelSize;
    Vec2 reference{0.0f};
    float match = 0.0f;
    float constant = 0.0f;
    bool operator==(const Inputs&) const = default;
  };
  mutable Inputs _lastInputs;
  mutable float _lastFactor = 1.0f;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::CanvasScaler::ScaleMode,
                     {engine::CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                     {engine::CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
CHARGELOT_ENUM_NAMES(engine::CanvasScaler::ScreenMatchMode,
                     {engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                     {engine::CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                     {engine::CanvasScaler::ScreenMatchMode::Shrink, "Shrink"});
