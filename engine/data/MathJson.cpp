/*
 * Converts vectors, rotations, colours and single floats between their engine types and JSON. The
 * list readers hand a local float array to ReadFloats, which reports faults through the
 * DataReader, and assign their target only when it returns true, so a bad list leaves the old
 * value whole. The writers go through FloatList and FloatToJson, so numbers come out in one form
 * for every type here.
 */
#include "engine/data/MathJson.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "engine/data/DataWriter.h"

namespace engine {
namespace {

/// Reads a list of exactly `count` numbers (or between `minCount` and `count`) into `out`.
bool ReadFloats(const Json& json, size_t minCount, size_t count, const char* shape, float* out,
                DataReader& reader) {
  if (!json.is_array() || json.size() < minCount || json.size() > count) {
    reader.Error(std::string("expected ") + shape + ", got " + DescribeJson(json));
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    float v = out[i];
    // Success is judged by whether the reader's error count grew. The loop goes on after a bad
    // element, so one pass reports the faults of the whole list.
    const size_t before = reader.errors().size();
    {
      DataReader::Scope scope = reader.At(i);
      reader.Read(json[i], v);
    }
    if (reader.errors().size() != before) ok = false;
    out[i] = v;
  }
  return ok;
}

Json FloatList(std::initializer_list<float> values) {
  Json list = Json::array();
  for (const float v : values) list.push_back(FloatToJson(v));
  return list;
}

// Returns -1 for a character that is no hex digit, which the colour reader takes as a fault.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  // Infinities are written as strings, since JSON has no number for them.
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  // The shortest form of the float, read as a double, prints as that same short form.
  return std::strtod(ToString(value).c_str(), nullptr);
}

void JsonValue<Vec2>::Read(const Json& json, Vec2& value, DataReader& reader) {
  float v[2] = {value.x, value.y};
  if (ReadFloats(json, 2, 2, "[x, y]", v, reader)) value = Vec2(v[0], v[1]);
}
Json JsonValue<Vec2>::Write(const Vec2& value, DataWriter&) {
  return FloatList({value.x, value.y});
}

void JsonValue<Vec3>::Read(const Json& json, Vec3& value, DataReader& reader) {
  float v[3] = {value.x, value.y, value.z};
  if (ReadFloats(json, 3, 3, "[x, y, z]", v, reader)) value = Vec3(v[0], v[1], v[2]);
}
Json JsonValue<Vec3>::Write(const Vec3& value, DataWriter&) {
  return FloatList({value.x, value.y, value.z});
}

void JsonValue<Vec4>::Read(const Json& json, Vec4& value, DataReader& reader) {
  float v[4] = {value.x, value.y, value.z, value.w};
  if (ReadFloats(json, 4, 4, "[x, y, z, w]", v, reader)) value = Vec4(v[0], v[1], v[2], v[3]);
}
Json JsonValue<Vec4>::Write(const Vec4& value, DataWriter&) {
  return FloatList({value.x, value.y, value.z, value.w});
}

void JsonValue<Quat>::Read(const Json& json, Quat& value, DataReader& reader) {
  // Starts from zero rather than the current rotation, which is safe because exactly three numbers
  // are required.
  float v[3] = {0.0f, 0.0f, 0.0f};
  if (ReadFloats(json, 3, 3, "Euler angles in degrees [x, y, z]", v, reader))
    value = Math::Euler(Vec3(v[0], v[1], v[2]));
}
Json JsonValue<Quat>::Write(const Quat& value, DataWriter&) {
  // Euler angles do not survive quaternion and back bit for bit (10 comes back as 9.999996).
  // Rounded to a ten-thousandth of a degree they read as authored and save again unchanged.
  const Vec3 e = Math::EulerAngles(value);
  const auto round = [](float degrees) {
    // For example 9.999996 becomes 99999.96, rounds to 100000 and gives 10.
    const float r = std::round(degrees * 10000.0f) / 10000.0f;
    return r == 0.0f || r == 360.0f ? 0.0f : r;  // no "-0.0", and 360 is 0
  };
  return FloatList({round(e.x), round(e.y), round(e.z)});
}

void JsonValue<Rgba>::Read(const Json& json, Rgba& value, DataReader& reader) {
  if (json.is_string()) {
    const std::string& s = json.get_ref<const std::string&>();
    // Both lengths are odd, so after the '#' the digits pair up and s[i + 1] stays inside the
    // string.
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1; ok && i < s.size(); i += 2) {
      const int high = HexDigit(s[i]);
      const int low = HexDigit(s[i + 1]);
      ok = high >= 0 && low >= 0;
      // With i at 1, 3, 5 and 7, i / 2 gives channels 0 to 3. "#ff8000" yields 255, 128 and 0, so
      // about 1, 0.502 and 0, with alpha left at 1.
      if (ok) channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!ok) {
      reader.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + DescribeJson(json));
      return;
    }
    value = Rgba(channels[0], channels[1], channels[2], channels[3]);
    return;
  }
  // Alpha starts at 1, not at the old value, so a list of three numbers gives an opaque colour.
  float v[4] = {value.r, value.g, value.b, 1.0f};
  if (ReadFloats(json, 3, 4, "a colour [r, g, b, a] or \"#rrggbbaa\"", v, reader))
    value = Rgba(v[0], v[1], v[2], v[3]);
}
Json JsonValue<Rgba>::Write(const Rgba& value, DataWriter&) {
  return FloatList({value.r, value.g, value.b, value.a});
}

}  // namespace engine
