/*
 * Supplies the engine's rotation, angle and interpolation arithmetic on top of GLM. Angles come in
 * and go out in degrees and become radians only next to the trigonometry. Functions that divide by
 * a length or a range test it for zero or near zero first and give a fixed answer instead. The one
 * piece of state is the calling thread's last Euler result, which EulerWorkedOut writes and the
 * inline Euler reads.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace engine {

Rgba Lerp(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (len <= 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

namespace {
// AngleAxis about an axis of length one, bit for bit: the axis needs no normalising, and a turn
// of +0 degrees is the identity the sine and cosine of 0 give, without computing them (most
// Euler rotations in a frame turn about one axis only).
Quat TurnAbout(float degrees, const Vec3& unitAxis) {
  // -0 degrees takes the long way, because its sine is -0 and the result would differ in sign
  // bits.
  if (degrees == 0.0f && !std::signbit(degrees)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * Deg2Rad, unitAxis);
}

Quat EulerUncached(const Vec3& degrees) {
  const Quat qx = TurnAbout(degrees.x, Right);
  const Quat qy = TurnAbout(degrees.y, Up);
  const Quat qz = TurnAbout(degrees.z, Forward);
  // The rightmost factor turns first. EulerAngles reads its terms off this same product, so the
  // two must change together.
  return qy * qx * qz;
}
}  // namespace

Quat detail::EulerWorkedOut(const Vec3& degrees) {
  const Quat q = EulerUncached(degrees);
  LastEuler& last = t_lastEuler;
  // Keyed by bits, so +0 and -0 are different entries and a NaN still matches itself.
  last.degrees[0] = Bits(degrees.x);
  last.degrees[1] = Bits(degrees.y);
  last.degrees[2] = Bits(degrees.z);
  last.turn[0] = q.w;
  last.turn[1] = q.x;
  last.turn[2] = q.y;
  last.turn[3] = q.z;
  last.known = true;
  return q;
}

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input: -30 stays -30 and is then lifted to 330.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;  // keep -0.00001 from printing as 359.99999
  return d;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // m = Ry * Rx * Rz; column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1];  // row 1, column 2 = -sin(x)
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Beyond this limit x is within about 0.26 degrees of +-90, where cos(x) is too small for the
  // two atan2 calls below to tell y from z.
  if (std::fabs(m12) < 0.99999f) {
    x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);  // sin(y)cos(x), cos(y)cos(x)
    z = std::atan2(m[0][1], m[1][1]);  // cos(x)sin(z), cos(x)cos(z)
  } else {
    // Gimbal lock: x is +-90 degrees; fold z into y.
    x = m12 < 0.0f ? Pi / 2.0f : -Pi / 2.0f;
    // At x = 90 only y - z can be recovered, at x = -90 only y + z: (90, 50, 20) comes back as
    // (90, 30, 0), which is the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::length(forward) <= 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // A zero up vector lands here too.
  if (glm::length(r) <= 1e-6f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::fabs(f.y) < 0.99f ? Up : Forward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const float lf = glm::length(from);
  const float lt = glm::length(to);
  if (lf <= 1e-12f || lt <= 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::rotation(from / lf, to / lt);
}

float Angle(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float unsignedAngle = Angle(from, to);
  const float s = glm::dot(axis, glm::cross(from, to));
  return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle: 0.7071 gives 45, doubled to 90.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  if (glm::dot(a, b) < 0.0f) end = -b;  // the short way round
  return glm::normalize(glm::slerp(a, end, t));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor rounds down for negative t as well: -30 with length 360 gives 330.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  const float r = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives r = 4 and a result of 2, on the way back down.
  return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the values, 0.001 at 1000, but does not drop below 1e-6.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

Vec3 Normalized(const Vec3& v) {
  const float l = glm::length(v);
  return l > 1e-9f ? v / l : Vec3(0.0f);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
  const float sq = glm::dot(n, n);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length lets n have any length.
  return v - n * (glm::dot(v, n) / sq);
}

}  // namespace Math
}  // namespace engine
