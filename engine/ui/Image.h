#pragma once
// A picture or a flat colour in a UI rectangle, optionally filled part-way (progress bars,
// countdown rings).

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  /// Id of a sprite the renderer knows; empty draws the plain colour.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Shown fraction, 0..1 (Filled only).
  float fillAmount = 1.0f;
  /// Radial360: true fills clockwise from the origin.
  bool fillClockwise = true;
  /// Keeps the sprite's aspect ratio inside the rectangle instead of stretching it.
  bool preserveAspect = false;

  /// fillAmount clamped to 0..1.
  float ClampedFillAmount() const;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("type", type);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
  }
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Image::Type, {engine::Image::Type::Simple, "Simple"},
                     {engine::Image::Type::Filled, "Filled"});
CHARGELOT_ENUM_NAMES(engine::Image::FillMethod, {engine::Image::FillMethod::Horizontal, "Horizontal"},
                     {engine::Image::FillMethod::Vertical, "Vertical"},
                     {engine::Image::FillMethod::Radial360, "Radial360"});
