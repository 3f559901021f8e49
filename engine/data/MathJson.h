#pragma once
// Data-file forms of the engine's math types, through the JsonValue extension point:
//
//   Vec2, Vec3, Vec4   [x, y], [x, y, z], [x, y, z, w]
//   Quat               [x, y, z]: Euler angles in degrees (z, then x, then y), as the editor shows them
//   Rgba               [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"; written as [r, g, b, a]

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace engine {

template <>
struct JsonValue<Vec2> {
  static void Read(const Json& json, Vec2& value, DataReader& reader);
  static Json Write(const Vec2& value, DataWriter& writer);
};

template <>
struct JsonValue<Vec3> {
  static void Read(const Json& json, Vec3& value, DataReader& reader);
  static Json Write(const Vec3& value, DataWriter& writer);
};

template <>
struct JsonValue<Vec4> {
  static void Read(const Json& json, Vec4& value, DataReader& reader);
  static Json Write(const Vec4& value, DataWriter& writer);
};

template <>
struct JsonValue<Quat> {
  static void Read(const Json& json, Quat& value, DataReader& reader);
  static Json Write(const Quat& value, DataWriter& writer);
};

template <>
struct JsonValue<Rgba> {
  static void Read(const Json& json, Rgba& value, DataReader& reader);
  static Json Write(const Rgba& value, DataWriter& writer);
};

/// The JSON form of a float: the shortest decimal that reads back to the same float, and
/// "Infinity", "-Infinity" or "NaN" for the values JSON has no number for (a stepped curve key).
Json FloatToJson(float value);

}  // namespace engine
