#pragma once
// A line or block of text in a UI rectangle: screen labels, and on a world-space canvas the
// labels above cars and boxes.

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
 public:
  /// Row by row from the upper left; the renderer derives the column and row from this order.
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  /// What a line longer than the rectangle's width does.
  enum class HorizontalWrapMode {
    Wrap,      // breaks at spaces onto the next line (a single word wider than the box stays whole)
    Overflow,  // runs past the box's edges
  };

  /// Labels let the pointer through unless asked otherwise, so a label over the play field never
  /// stops a drag.
  Text() { raycastTarget = false; }

  /// The text shown, UTF-8; '\n' breaks lines.
  std::string text;
  /// Glyph height in canvas units.
  float fontSize = 36.0f;
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  /// When true the text shrinks, from fontSize down to resizeTextMinSize at most, until the
  /// block (wrapped, when it wraps) fits the rectangle; fontSize is then the largest size.
  bool resizeTextForBestFit = false;
  /// Smallest glyph height best fit may shrink to, canvas units.
  float resizeTextMinSize = 10.0f;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
    v("horizontalOverflow", horizontalOverflow);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("resizeTextMinSize", resizeTextMinSize);
  }
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Text::Alignment, {engine::Text::Alignment::UpperLeft, "UpperLeft"},
                     {engine::Text::Alignment::UpperCenter, "UpperCenter"},
                     {engine::Text::Alignment::UpperRight, "UpperRight"},
                     {engine::Text::Alignment::MiddleLeft, "MiddleLeft"},
                     {engine::Text::Alignment::MiddleCenter, "MiddleCenter"},
                     {engine::Text::Alignment::MiddleRight, "MiddleRight"},
                     {engine::Text::Alignment::LowerLeft, "LowerLeft"},
                     {engine::Text::Alignment::LowerCenter, "LowerCenter"},
                     {engine::Text::Alignment::LowerRight, "LowerRight"});

CHARGELOT_ENUM_NAMES(engine::Text::HorizontalWrapMode, {engine::Text::HorizontalWrapMode::Wrap, "Wrap"},
                     {engine::Text::HorizontalWrapMode::Overflow, "Overflow"});
