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

  /// Labels let the pointer through unless asked otherwise, so a label over the play field never
  /// stops a drag.
  Text() { raycastTarget = false; }

  /// The text shown, UTF-8; '\n' breaks lines.
  std::string text;
  /// Glyph height in canvas units.
  float fontSize = 36.0f;
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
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
