#pragma once
// Cable colours, and the two colour tables of the game: which colour two cables mix to, and
// which colour stands for a voltage in colour levels.

#include <cstddef>
#include <functional>

#include "game/Utilities/SerializedDictionary.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

/// The colour of a cable. Known to the rest of the game as AttachPoint::ColorType.
enum class ColorType : int { Red = 0, Blue = 1, Yellow = 2, Purple = 3 };

CHARGELOT_ENUM_NAMES(ColorType, {ColorType::Red, "Red"}, {ColorType::Blue, "Blue"}, {ColorType::Yellow, "Yellow"},
                     {ColorType::Purple, "Purple"});

/// An ordered pair of cable colours: (Red, Blue) and (Blue, Red) are different keys.
/// Known to the rest of the game as CableAttachment::ColorMixData.
struct ColorMixData {
  ColorType color1 = ColorType::Red;
  ColorType color2 = ColorType::Red;

  ColorMixData() = default;
  ColorMixData(ColorType first, ColorType second) : color1(first), color2(second) {}
  friend bool operator==(const ColorMixData&, const ColorMixData&) = default;

  template <class V>
  void Reflect(V& v) {
    v("color1", color1);
    v("color2", color2);
  }
};

template <>
struct std::hash<ColorMixData> {
  size_t operator()(const ColorMixData& d) const noexcept {
    return static_cast<size_t>(d.color1) * 31u + static_cast<size_t>(d.color2);
  }
};

/// Colour of one cable alone, key (c, c), and of two cables that meet in a colour box.
class ColorMixTable : public SerializedDictionary<ColorMixData, engine::Rgba> {};

/// The colour shown for a required voltage in colour levels.
class VoltColorTable : public SerializedDictionary<int, engine::Rgba> {};
