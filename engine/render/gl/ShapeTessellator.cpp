#include "engine/render/gl/ShapeTessellator.h"

// [SECTION] helpers
// [SECTION] box, plane, rounded box
// [SECTION] cylinder, cone
// [SECTION] sphere, capsule
// [SECTION] mesh assets
// [SECTION] tubes

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// [SECTION] helpers

constexpr float kTwoPi = 2.0f * Math::Pi;

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-8f ? v / len : fallback;
}

/// The normal of the ellipsoid-like surface with radii `r` at offset `p` from its centre.
Vec3 EllipsoidNormal(const Vec3& p, const Vec3& r) {
  const Vec3 safe = glm::max(r, Vec3(1e-6f));
  return SafeNormalize(p / (safe * safe), Vec3(0.0f, 1.0f, 0.0f));
}

/// A flat cap (disc, ellipse) at height y facing `up` (+1 top, -1 bottom).
void Cap(MeshData& out, const Vec3& c, float rx, float rz, float y, float up, int segments) {
  const Vec3 n(0.0f, up, 0.0f);
  const uint32_t centre = out.Add(c + Vec3(0.0f, y, 0.0f), n, Vec2(0.5f));
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    out.Add(c + Vec3(rx * ca, y, rz * sa), n, Vec2(0.5f + 0.5f * ca, 0.5f + 0.5f * sa));
  }
  for (int i = 0; i < segments; ++i)
    out.Triangle(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1), n);
}

// [SECTION] box, plane, rounded box

/// One face of a box: normal axis `n`, tangents `u`, `v` (unit axes), half sizes `h`.
/// `coordsU`/`coordsV` are the grid lines across the face; the rounded box bends the vertices
/// near the edges onto the rounded surface of radius `r` (0: a plain box face).
void BoxFace(MeshData& out, const Vec3& c, const Vec3& h, const Vec3& n, const Vec3& u, const Vec3& v,
             const float* coordsU, int countU, const float* coordsV, int countV, float r) {
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  const float hn = glm::dot(h, glm::abs(n));
  const float hu = glm::dot(h, glm::abs(u));
  const float hv = glm::dot(h, glm::abs(v));
  const Vec3 inner = glm::max(h - Vec3(r), Vec3(0.0f));
  for (int j = 0; j < countV; ++j) {
    for (int i = 0; i < countU; ++i) {
      const float a = coordsU[i];
      const float b = coordsV[j];
      Vec3 p = n * hn + u * a + v * b;
      Vec3 normal = n;
      if (r > 0.0f) {
        const Vec3 core = glm::clamp(p, -inner, inner);
        normal = SafeNormalize(p - core, n);
        p = core + normal * r;
      }
      const Vec2 uv(hu > 0.0f ? 0.5f + 0.5f * a / hu : 0.5f, hv > 0.0f ? 0.5f + 0.5f * b / hv : 0.5f);
      out.Add(c + p, normal, uv);
    }
  }
  for (int j = 0; j + 1 < countV; ++j)
    for (int i = 0; i + 1 < countU; ++i) {
      const auto at = [&](int x, int y) { return first + static_cast<uint32_t>(y * countU + x); };
      out.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), n);
    }
}

void Box(MeshData& out, const Vec3& c, const Vec3& size, float radius) {
  const Vec3 h = glm::abs(size) * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  // Grid lines per axis: the corners only for a plain box; for a rounded one, kBand steps through
  // each rounded band at both ends.
  constexpr int kBand = 4;
  float lines[3][2 * kBand + 2] = {};
  int counts[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis) {
    const float half = h[axis];
    int& k = counts[axis];
    if (r <= 0.0f) {
      lines[axis][k++] = -half;
      lines[axis][k++] = half;
      continue;
    }
    // Steps spaced by angle, so the bend is even: -half + r(1 - cos θ) for θ from 0 to 90°.
    for (int s = 0; s <= kBand; ++s) {
      const float theta = 0.5f * Math::Pi * static_cast<float>(s) / static_cast<float>(kBand);
      lines[axis][k++] = -half + r * (1.0f - std::cos(theta));
    }
    for (int s = kBand; s >= 0; --s) {
      const float theta = 0.5f * Math::Pi * static_cast<float>(s) / static_cast<float>(kBand);
      lines[axis][k++] = half - r * (1.0f - std::cos(theta));
    }
  }
  const Vec3 X(1.0f, 0.0f, 0.0f), Y(0.0f, 1.0f, 0.0f), Z(0.0f, 0.0f, 1.0f);
  BoxFace(out, c, h, X, Z, Y, lines[2], counts[2], lines[1], counts[1], r);
  BoxFace(out, c, h, -X, Z, Y, lines[2], counts[2], lines[1], counts[1], r);
  BoxFace(out, c, h, Y, X, Z, lines[0], counts[0], lines[2], counts[2], r);
  BoxFace(out, c, h, -Y, X, Z, lines[0], counts[0], lines[2], counts[2], r);
  BoxFace(out, c, h, Z, X, Y, lines[0], counts[0], lines[1], counts[1], r);
  BoxFace(out, c, h, -Z, X, Y, lines[0], counts[0], lines[1], counts[1], r);
}

void Plane(MeshData& out, const Vec3& c, const Vec3& size) {
  const float hx = std::abs(size.x) * 0.5f;
  const float hz = std::abs(size.z) * 0.5f;
  const Vec3 up(0.0f, 1.0f, 0.0f);
  const uint32_t a = out.Add(c + Vec3(-hx, 0.0f, -hz), up, Vec2(0.0f, 0.0f));
  const uint32_t b = out.Add(c + Vec3(hx, 0.0f, -hz), up, Vec2(1.0f, 0.0f));
  const uint32_t d = out.Add(c + Vec3(hx, 0.0f, hz), up, Vec2(1.0f, 1.0f));
  const uint32_t e = out.Add(c + Vec3(-hx, 0.0f, hz), up, Vec2(0.0f, 1.0f));
  out.Quad(a, b, d, e, up);
}

// [SECTION] cylinder, cone

// The straight side of an elliptic tube (radii rx, rz) from -halfHeight to +halfHeight about c,
// with texture v running from vLow to vHigh.
void TubeWall(MeshData& out, const Vec3& c, float rx, float rz, float halfHeight, float vLow, float vHigh,
              int segments) {
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float a = kTwoPi * t;
    const Vec3 rim(rx * std::cos(a), 0.0f, rz * std::sin(a));
    const Vec3 n = EllipsoidNormal(rim, Vec3(rx, 1.0f, rz));
    out.Add(c + rim + Vec3(0.0f, -halfHeight, 0.0f), n, Vec2(t, vLow));
    out.Add(c + rim + Vec3(0.0f, halfHeight, 0.0f), n, Vec2(t, vHigh));
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t b0 = first + static_cast<uint32_t>(2 * i);
    const float a = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    out.Quad(b0, b0 + 1, b0 + 3, b0 + 2, Vec3(std::cos(a), 0.0f, std::sin(a)));
  }
}

void Cylinder(MeshData& out, const Vec3& c, const Vec3& size, int segments) {
  const float rx = std::abs(size.x) * 0.5f;
  const float rz = std::abs(size.z) * 0.5f;
  const float hy = std::abs(size.y) * 0.5f;
  TubeWall(out, c, rx, rz, hy, 0.0f, 1.0f, segments);
  Cap(out, c, rx, rz, hy, 1.0f, segments);
  Cap(out, c, rx, rz, -hy, -1.0f, segments);
}

void Cone(MeshData& out, const Vec3& c, const Vec3& size, int segments) {
  const float rx = std::abs(size.x) * 0.5f;
  const float rz = std::abs(size.z) * 0.5f;
  const float h = std::abs(size.y);
  const float hy = h * 0.5f;
  const float safeH = std::max(h, 1e-6f);
  for (int i = 0; i < segments; ++i) {
    // Each side triangle has its own tip, whose normal is the side's middle one, so the shading
    // stays smooth round the cone and does not pinch at the tip.
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const float am = 0.5f * (a0 + a1);
    const auto normalAt = [&](float a) {
      return SafeNormalize(
          Vec3(std::cos(a) / std::max(rx, 1e-6f), 1.0f / safeH, std::sin(a) / std::max(rz, 1e-6f)),
          Vec3(0.0f, 1.0f, 0.0f));
    };
    const uint32_t p0 = out.Add(c + Vec3(rx * std::cos(a0), -hy, rz * std::sin(a0)), normalAt(a0),
                                Vec2(static_cast<float>(i) / static_cast<float>(segments), 0.0f));
    const uint32_t p1 = out.Add(c + Vec3(rx * std::cos(a1), -hy, rz * std::sin(a1)), normalAt(a1),
                                Vec2(static_cast<float>(i + 1) / static_cast<float>(segments), 0.0f));
    const uint32_t tip = out.Add(c + Vec3(0.0f, hy, 0.0f), normalAt(am),
                                 Vec2((static_cast<float>(i) + 0.5f) / static_cast<float>(segments), 1.0f));
    out.Triangle(p0, p1, tip, normalAt(am));
  }
  Cap(out, c, rx, rz, -hy, -1.0f, segments);
}

// [SECTION] sphere, capsule

/// A band of latitude rings from lat0 to lat1 (radians, -π/2 south pole .. π/2 north pole) of an
/// ellipsoid with radii (rx, ry, rz) centred `yOffset` above `c`.
void LatitudeBand(MeshData& out, const Vec3& c, float rx, float ry, float rz, float yOffset, float lat0,
                  float lat1, int rings, int segments, float v0, float v1) {
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  for (int j = 0; j <= rings; ++j) {
    const float f = static_cast<float>(j) / static_cast<float>(rings);
    const float lat = lat0 + (lat1 - lat0) * f;
    for (int i = 0; i <= segments; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      const float lon = kTwoPi * t;
      const Vec3 p(rx * std::cos(lat) * std::cos(lon), ry * std::sin(lat),
                   rz * std::cos(lat) * std::sin(lon));
      out.Add(c + p + Vec3(0.0f, yOffset, 0.0f), EllipsoidNormal(p, Vec3(rx, ry, rz)),
              Vec2(t, v0 + (v1 - v0) * f));
    }
  }
  const int row = segments + 1;
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const auto at = [&](int x, int y) { return first + static_cast<uint32_t>(y * row + x); };
      const float lat = lat0 + (lat1 - lat0) * (static_cast<float>(j) + 0.5f) / static_cast<float>(rings);
      const float lon = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      const Vec3 outward(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
      out.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), outward);
    }
}

void Sphere(MeshData& out, const Vec3& c, const Vec3& size, int segments) {
  const Vec3 r = glm::abs(size) * 0.5f;
  const int rings = std::max(2, segments / 2);
  LatitudeBand(out, c, r.x, r.y, r.z, 0.0f, -0.5f * Math::Pi, 0.5f * Math::Pi, rings, segments, 0.0f, 1.0f);
}

void Capsule(MeshData& out, const Vec3& c, const Vec3& size, int segments) {
  const float rx = std::abs(size.x) * 0.5f;
  const float rz = std::abs(size.z) * 0.5f;
  const float hy = std::abs(size.y) * 0.5f;
  const float rc = std::min({rx, rz, hy});  // vertical radius of the end caps
  const float body = hy - rc;               // half height of the straight part
  const int rings = std::max(2, segments / 4);
  LatitudeBand(out, c, rx, rc, rz, body, 0.0f, 0.5f * Math::Pi, rings, segments, 0.5f, 1.0f);
  LatitudeBand(out, c, rx, rc, rz, -body, -0.5f * Math::Pi, 0.0f, rings, segments, 0.0f, 0.5f);
  if (body > 0.0f) TubeWall(out, c, rx, rz, body, 0.4f, 0.6f, segments);
}

}  // namespace

void ShapeTessellator::Build(MeshShape shape, const Vec3& center, const Vec3& size, float cornerRadius,
                             int segments, MeshData& out) {
  out.Clear();
  const int sides = std::clamp(segments, 3, 128);
  switch (shape) {
    case MeshShape::Box:
      Box(out, center, size, 0.0f);
      break;
    case MeshShape::RoundedBox:
      Box(out, center, size, cornerRadius);
      break;
    case MeshShape::Plane:
      Plane(out, center, size);
      break;
    case MeshShape::Cylinder:
      Cylinder(out, center, size, sides);
      break;
    case MeshShape::Cone:
      Cone(out, center, size, sides);
      break;
    case MeshShape::Sphere:
      Sphere(out, center, size, sides);
      break;
    case MeshShape::Capsule:
      Capsule(out, center, size, sides);
      break;
  }
}

// [SECTION] mesh assets

void ShapeTessellator::Build(const Mesh& mesh, MeshData& out) {
  out.Clear();
  const size_t n = mesh.vertices.size();
  const bool smooth = mesh.normals.size() == n;
  const bool hasUv = mesh.uv.size() == n;
  const bool hasColor = mesh.colors.size() == n;
  const auto vertex = [&](int index, const Vec3& normal) {
    GlVertex v;
    const auto i = static_cast<size_t>(index);
    v.position = mesh.vertices[i];
    v.normal = normal;
    if (hasUv) v.uv = mesh.uv[i];
    if (hasColor) {
      const Rgba& c = mesh.colors[i];
      const float rgba[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k)
        v.color[k] = static_cast<uint8_t>(std::lround(std::clamp(rgba[k], 0.0f, 1.0f) * 255.0f));
    }
    out.vertices.push_back(v);
  };
  const size_t triangles = mesh.triangles.size() / 3;
  for (size_t t = 0; t < triangles; ++t) {
    const int ia = mesh.triangles[3 * t];
    const int ib = mesh.triangles[3 * t + 1];
    const int ic = mesh.triangles[3 * t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(std::max({ia, ib, ic})) >= n) continue;
    // The asset's own winding is kept (clockwise from outside, as documented on Mesh); vertices
    // are unwelded per triangle so that missing normals can be flat.
    const Vec3 face = SafeNormalize(
        glm::cross(mesh.vertices[static_cast<size_t>(ib)] - mesh.vertices[static_cast<size_t>(ia)],
                   mesh.vertices[static_cast<size_t>(ic)] - mesh.vertices[static_cast<size_t>(ia)]),
        Vec3(0.0f, 1.0f, 0.0f));
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    vertex(ia, smooth ? mesh.normals[static_cast<size_t>(ia)] : face);
    vertex(ib, smooth ? mesh.normals[static_cast<size_t>(ib)] : face);
    vertex(ic, smooth ? mesh.normals[static_cast<size_t>(ic)] : face);
    out.indices.push_back(base);
    out.indices.push_back(base + 1);
    out.indices.push_back(base + 2);
  }
}

// [SECTION] tubes

void ShapeTessellator::BuildTube(const Vec3* points, int count, float radius, int sides, int subdivisions,
                                 MeshData& out) {
  if (count < 2 || radius <= 0.0f) return;
  sides = std::clamp(sides, 3, 64);
  subdivisions = std::clamp(subdivisions, 1, 16);
  const uint32_t first = static_cast<uint32_t>(out.vertices.size());
  const auto point = [&](int i) { return points[std::clamp(i, 0, count - 1)]; };
  // Catmull-Rom through the particles; the ends repeat so the curve starts and ends on them.
  const auto curve = [&](int span, float t) {
    const Vec3 p0 = point(span - 1), p1 = point(span), p2 = point(span + 1), p3 = point(span + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
  };
  const int rings = (count - 1) * subdivisions + 1;
  Vec3 previous = point(0);
  Vec3 tangent = SafeNormalize(point(1) - point(0), Vec3(0.0f, 0.0f, 1.0f));
  // A frame carried along the curve (parallel transport), so the tube never twists.
  Vec3 normal = SafeNormalize(glm::cross(tangent, std::abs(tangent.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)),
                              Vec3(1.0f, 0.0f, 0.0f));
  float along = 0.0f;
  for (int r = 0; r < rings; ++r) {
    const int span = std::min(r / subdivisions, count - 2);
    const float t = static_cast<float>(r - span * subdivisions) / static_cast<float>(subdivisions);
    const Vec3 p = curve(span, t);
    const float ahead = std::min(t + 0.5f / static_cast<float>(subdivisions), 1.0f);
    const float behind = std::max(t - 0.5f / static_cast<float>(subdivisions), 0.0f);
    const Vec3 newTangent = SafeNormalize(curve(span, ahead) - curve(span, behind), tangent);
    normal = SafeNormalize(normal - newTangent * glm::dot(normal, newTangent), normal);
    tangent = newTangent;
    const Vec3 binormal = glm::cross(tangent, normal);
    along += glm::length(p - previous);
    previous = p;
    for (int s = 0; s <= sides; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(sides);
      const float a = kTwoPi * u;
      const Vec3 n = normal * std::cos(a) + binormal * std::sin(a);
      out.Add(p + n * radius, n, Vec2(u, along));
    }
  }
  const int row = sides + 1;
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      const auto at = [&](int x, int y) { return first + static_cast<uint32_t>(y * row + x); };
      const Vec3 outward = out.vertices[at(s, r)].normal + out.vertices[at(s + 1, r + 1)].normal;
      out.Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1), outward);
    }
  // End caps: flat discs facing away from the tube.
  for (int end = 0; end < 2; ++end) {
    const int ring = end == 0 ? 0 : rings - 1;
    const uint32_t ringStart = first + static_cast<uint32_t>(ring * row);
    Vec3 centre(0.0f);
    for (int s = 0; s < sides; ++s) centre += out.vertices[ringStart + static_cast<uint32_t>(s)].position;
    centre /= static_cast<float>(sides);
    const Vec3 axis = end == 0 ? SafeNormalize(point(0) - point(1), Vec3(0, 0, -1))
                               : SafeNormalize(point(count - 1) - point(count - 2), Vec3(0, 0, 1));
    const uint32_t c = out.Add(centre, axis, Vec2(0.5f, end == 0 ? 0.0f : along));
    const uint32_t capStart = static_cast<uint32_t>(out.vertices.size());
    for (int s = 0; s <= sides; ++s) {
      GlVertex v = out.vertices[ringStart + static_cast<uint32_t>(s)];
      v.normal = axis;
      out.vertices.push_back(v);
    }
    for (int s = 0; s < sides; ++s)
      out.Triangle(c, capStart + static_cast<uint32_t>(s), capStart + static_cast<uint32_t>(s + 1), axis);
  }
}

}  // namespace engine
