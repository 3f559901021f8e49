#pragma once
// One channel (position, rotation or scale) of an AutoAnimation: which axes it drives and the
// curves that drive them over normalised time 0..1.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"

struct AnimData {
  /// The axes a channel drives, as a bit set. All overrides the per-axis bits; bit 1 means nothing.
  enum class SomeBitmaskEnum : int { X = 2, Y = 4, Z = 8, All = 16 };

  friend constexpr SomeBitmaskEnum operator|(SomeBitmaskEnum a, SomeBitmaskEnum b) {
    return static_cast<SomeBitmaskEnum>(static_cast<int>(a) | static_cast<int>(b));
  }
  friend constexpr SomeBitmaskEnum operator&(SomeBitmaskEnum a, SomeBitmaskEnum b) {
    return static_cast<SomeBitmaskEnum>(static_cast<int>(a) & static_cast<int>(b));
  }

  /// Rotation channel only: read and write the rotation relative to the parent, not the world.
  bool local = false;
  /// Which axes the channel drives (no bit: the channel leaves the transform alone).
  SomeBitmaskEnum animVector = static_cast<SomeBitmaskEnum>(0);
  /// Drives all three axes alike when All is set.
  engine::AnimationCurve allAnim;
  /// Per-axis curves, used when All is clear.
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  engine::AnimationCurve z;
  /// Derived by Init() from animVector when the component is created; not authored.
  bool enabledX = false;
  bool enabledY = false;
  bool enabledZ = false;

  /// Bit X set and bit All clear.
  bool EnabledX() const { return PerAxis(SomeBitmaskEnum::X); }
  bool EnabledY() const { return PerAxis(SomeBitmaskEnum::Y); }
  bool EnabledZ() const { return PerAxis(SomeBitmaskEnum::Z); }
  /// Bit All set: allAnim drives every axis.
  bool EnabledAll() const { return (animVector & SomeBitmaskEnum::All) == SomeBitmaskEnum::All; }
  /// Derives enabledX/Y/Z from animVector.
  void Init();

  /// True when the channel drives at least one axis (read after Init()).
  bool DrivesAnything() const { return EnabledAll() || enabledX || enabledY || enabledZ; }
  /// The channel's values at normalised time `t`: allAnim on every axis with All, else the curve
  /// of each enabled axis and 0 on the others.
  engine::Vec3 Evaluate(float t) const;
  /// Whether axis 0 (x), 1 (y) or 2 (z) is driven (read after Init()).
  bool Drives(int axis) const;

  template <class V>
  void Reflect(V& v) {
    v("local", local);
    v("animVector", animVector);
    v("allAnim", allAnim);
    v("x", x);
    v("y", y);
    v("z", z);
  }

 private:
  bool PerAxis(SomeBitmaskEnum bit) const { return (animVector & (bit | SomeBitmaskEnum::All)) == bit; }
};

CHARGELOT_ENUM_NAMES(AnimData::SomeBitmaskEnum, {AnimData::SomeBitmaskEnum::X, "X"},
                     {AnimData::SomeBitmaskEnum::Y, "Y"}, {AnimData::SomeBitmaskEnum::Z, "Z"},
                     {AnimData::SomeBitmaskEnum::All, "All"});
