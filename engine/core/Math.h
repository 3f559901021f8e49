#pragma once
// Vectors, rotations and colours of the engine, on GLM.
//
// The world is left-handed and Y-up: X right, Y up, Z forward. A turn of +90 degrees about Y takes
// forward (0,0,1) to right (1,0,0). Euler angles are in degrees and are applied z first, then x,
// then y (so the rotation is Ry * Rx * Rz).

#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using Vec2 = glm::vec2;  // two 32-bit floats; world units or pixels
using Vec3 = glm::vec3;  // three 32-bit floats; world units
using Vec4 = glm::vec4;  // four 32-bit floats; shader vectors
using Quat = glm::quat;  // unit rotation quaternion (w, x, y, z)
using Mat4 = glm::mat4;

/// A colour of four 32-bit floats in 0..1. Kept apart from Vec4 so that data files and the
/// reflection can tell a colour from a vector.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  explicit constexpr Rgba(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr Vec4 ToVec4() const { return Vec4(r, g, b, a); }

  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;

  static constexpr Rgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Rgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Rgba Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

/// Component-wise linear interpolation, t unclamped.
Rgba Lerp(const Rgba& a, const Rgba& b, float t);

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};

namespace detail {
// The last turn Euler worked out, by the bits of its degrees: a frame asks for the same step again
// and again (every spinner turns by the frame's degrees), and the answer is the very same
// quaternion. Plain numbers, so that it needs no initialisation at run time.
struct LastEuler {
  uint32_t degrees[3] = {0u, 0u, 0u};
  float turn[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
  bool known = false;
};
inline thread_local LastEuler t_lastEuler;
/// Euler's answer worked out, and kept in t_lastEuler.
Quat EulerWorkedOut(const Vec3& degrees);
inline uint32_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof(b));
  return b;
}
}  // namespace detail

/// Rotation from Euler angles in degrees (z, then x, then y).
inline Quat Euler(const Vec3& degrees) {
  const detail::LastEuler& last = detail::t_lastEuler;
  if (last.known && detail::Bits(degrees.x) == last.degrees[0] && detail::Bits(degrees.y) == last.degrees[1] &&
      detail::Bits(degrees.z) == last.degrees[2])
    return Quat(last.turn[0], last.turn[1], last.turn[2], last.turn[3]);
  return detail::EulerWorkedOut(degrees);
}
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of Euler.
Vec3 EulerAngles(const Quat& q);
/// Rotation by angle degrees about axis (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
/// The rotation of shortest arc that turns `from` into `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(const Vec3& from, const Vec3& to);
/// Angle in degrees from `from` to `to`, positive when it turns clockwise about `axis` seen from
/// its tip in this left-handed world (the sign of dot(axis, cross(from, to))).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Spherical interpolation, t clamped to 0..1, the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

float Clamp01(float v);
float Lerp(float a, float b, float t);            // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);     // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Shortest signed difference of two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Wraps t into [0, length).
float Repeat(float t, float length);
/// Bounces t between 0 and length.
float PingPong(float t, float length);
bool Approximately(float a, float b);
Vec3 Normalized(const Vec3& v);  // zero stays zero
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);

}  // namespace Math
}  // namespace engine
