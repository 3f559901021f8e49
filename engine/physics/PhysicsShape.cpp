/*
 * Answers geometric questions about spheres, capsules and oriented boxes: overlap, penetration,
 * ray hits and nearest points. Spheres and capsules are both a segment with a radius, so the pair
 * tests come down to segment against segment, segment against box and box against box. The
 * factories fill a shape and then its world bounds, which Overlaps and ComputePenetration use to
 * reject distant pairs before the exact test. In the exact tests touching counts as overlap. Box
 * axes must be unit length and perpendicular, because local coordinates are read off them with dot
 * products.
 */
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-7f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Closest points c1 on p1..q1 and c2 on p2..q2; returns their squared distance.
float ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                            Vec3& c2) {
  const Vec3 d1 = q1 - p1;
  const Vec3 d2 = q2 - p2;
  const Vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEpsilon && e <= kEpsilon) {
    // both points
  } else if (a <= kEpsilon) {
    // The first segment is a point: s stays 0 and its projection onto the second gives t.
    t = Clamp01(f / e);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = Clamp01(-c / a);
    } else {
      // Finds the nearest points of the two infinite lines, clamping s to its segment before t is
      // derived from it.
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEpsilon ? Clamp01((b * f - c * e) / denom) : 0.0f;  // parallel: any s works
      t = (b * s + f) / e;
      // When t falls off the second segment it is pinned to that end, and the end is projected
      // back onto the first. For (0,0,0)..(2,0,0) and (3,1,0)..(3,3,0), s clamps from 1.5 to 1, t
      // comes out as -0.5 and becomes 0, and s is 6/4 clamped to 1. The squared distance is 2.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  const Vec3 d = c1 - c2;
  return glm::dot(d, d);
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A sphere's segment has no length and would divide by zero below.
  if (len2 <= kEpsilon) return a;
  return a + ab * Clamp01(glm::dot(p - a, ab) / len2);
}

Vec3 ToBoxLocal(const PhysicsShape& box, const Vec3& p) {
  const Vec3 d = p - box.center();
  return {glm::dot(d, box.axis(0)), glm::dot(d, box.axis(1)), glm::dot(d, box.axis(2))};
}

Vec3 ClosestOnBox(const PhysicsShape& box, const Vec3& p) {
  const Vec3 local = ToBoxLocal(box, p);
  const Vec3 h = box.halfExtents();
  Vec3 q = box.center();
  // Coordinates already within the extents are not clamped, so a point inside the box comes back
  // as itself, up to rounding.
  for (int i = 0; i < 3; ++i) q += box.axis(i) * std::clamp(local[i], -h[i], h[i]);
  return q;
}

// Slab test of the segment a..b against the box; on a crossing, `inside` is a segment point in it.
bool SegmentCrossesBox(const PhysicsShape& box, const Vec3& a, const Vec3& b, Vec3& inside) {
  const Vec3 o = ToBoxLocal(box, a);
  const Vec3 seg = b - a;
  const Vec3 d{glm::dot(seg, box.axis(0)), glm::dot(seg, box.axis(1)), glm::dot(seg, box.axis(2))};
  const Vec3 h = box.halfExtents();
  float t0 = 0.0f;
  float t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces, the segment lies between them along its whole length or
    // misses the box; there is no crossing to divide for.
    if (std::fabs(d[i]) < kEpsilon) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float ta = (-h[i] - o[i]) / d[i];
    float tb = (h[i] - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    // The part inside all three slabs is the intersection of their intervals. With half extent 1,
    // a segment running from -3 to 1 on an axis is inside from 0.5 to 1, and the midpoint 0.75
    // lies at coordinate 0.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  inside = a + seg * (0.5f * (t0 + t1));
  return true;
}

// Closest points between the segment a..b and the box; returns their squared distance. The
// distance from a point moving along a segment to a convex set is convex in the segment
// parameter, so a golden-section search finds its minimum.
float ClosestSegmentBox(const PhysicsShape& box, const Vec3& a, const Vec3& b, Vec3& onSegment, Vec3& onBox) {
  Vec3 inside{0.0f};
  // Settled first because the distance is zero all along a crossing, where the search would stop
  // at an arbitrary point. RoundPenetration picks the exit face from the middle of the crossing.
  if (SegmentCrossesBox(box, a, b, inside)) {
    onSegment = inside;
    onBox = inside;
    return 0.0f;
  }
  const auto distance2 = [&](float t) {
    const Vec3 p = a + (b - a) * t;
    const Vec3 d = p - ClosestOnBox(box, p);
    return glm::dot(d, d);
  };
  float lo = 0.0f;
  float hi = 1.0f;
  if (glm::dot(b - a, b - a) > kEpsilon) {
    constexpr float kInvPhi = 0.6180339887f;
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    float f1 = distance2(x1);
    float f2 = distance2(x2);
    // Each round keeps 0.618 of the interval and reuses one probe, so it needs one new distance.
    // After 40 rounds about 4e-9 of the segment is left, finer than a float resolves near 1.
    for (int i = 0; i < 40; ++i) {
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kInvPhi * (hi - lo);
        f1 = distance2(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kInvPhi * (hi - lo);
        f2 = distance2(x2);
      }
    }
  }
  onSegment = a + (b - a) * (0.5f * (lo + hi));
  onBox = ClosestOnBox(box, onSegment);
  const Vec3 d = onSegment - onBox;
  return glm::dot(d, d);
}

// Separating-axis test of two oriented boxes. With `out`, also the axis of least overlap,
// pointing from b towards a.
bool BoxBox(const PhysicsShape& a, const PhysicsShape& b, Penetration* out) {
  const Vec3 t = b.center() - a.center();
  float best = std::numeric_limits<float>::max();
  Vec3 bestAxis{0.0f, 1.0f, 0.0f};
  const auto test = [&](Vec3 axis) {
    const float len = glm::length(axis);
    if (len < 1e-5f) return true;  // edges parallel: the face axes already decide
    // Without unit length the overlaps would be scaled by the cross product's length and could not
    // be compared or used as a depth.
    axis /= len;
    float ra = 0.0f;
    float rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += a.halfExtents()[i] * std::fabs(glm::dot(a.axis(i), axis));
      rb += b.halfExtents()[i] * std::fabs(glm::dot(b.axis(i), axis));
    }
    const float d = glm::dot(t, axis);
    // ra and rb are the half-widths of the boxes projected on the axis. Two aligned boxes of half
    // extent 1 with centres 1.5 apart overlap by 1 + 1 - 1.5 = 0.5.
    const float overlap = ra + rb - std::fabs(d);
    if (overlap < 0.0f) return false;
    if (overlap < best) {
      best = overlap;
      bestAxis = d > 0.0f ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axis(i)) || !test(b.axis(i))) return false;
  // Boxes can be separated edge to edge while every face axis shows an overlap, so the nine edge
  // cross products are tested too.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(glm::cross(a.axis(i), b.axis(j)))) return false;
  if (out) {
    out->normal = bestAxis;
    out->depth = best;
    out->point = ClosestOnBox(b, a.center());
  }
  return true;
}

// Round shape (segment a..b, radius r) against any other shape.
bool RoundPenetration(const Vec3& a, const Vec3& b, float r, const PhysicsShape& other, Penetration& out) {
  Vec3 mine{0.0f};
  Vec3 theirs{0.0f};
  if (other.IsRound()) {
    const float reach = r + other.radius();
    const float d2 = ClosestSegmentSegment(a, b, other.segmentA(), other.segmentB(), mine, theirs);
    if (d2 > reach * reach) return false;
    const float d = std::sqrt(d2);
    out.normal = d > 1e-6f ? (mine - theirs) / d : Math::Up;  // centres coincide: push up
    out.depth = reach - d;
    out.point = theirs + out.normal * other.radius();
    return true;
  }
  const float d2 = ClosestSegmentBox(other, a, b, mine, theirs);
  if (d2 > r * r) return false;
  const float d = std::sqrt(d2);
  if (d > 1e-6f) {
    out.normal = (mine - theirs) / d;
    out.depth = r - d;
    out.point = theirs;
    return true;
  }
  // The segment reaches inside the box: leave through the nearest face.
  const Vec3 local = ToBoxLocal(other, mine);
  const Vec3 h = other.halfExtents();
  int face = 0;
  float least = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    // Distance from the inner point to the nearer of the two faces on this axis.
    const float gap = h[i] - std::fabs(local[i]);
    if (gap < least) {
      least = gap;
      face = i;
    }
  }
  const float side = local[face] < 0.0f ? -1.0f : 1.0f;
  out.normal = other.axis(face) * side;
  // Carries the point to the face and then a radius beyond it. In a box of half extent 1, a sphere
  // of radius 0.5 centred at local x 0.8 has a gap of 0.2 and a depth of 0.7.
  out.depth = least + r;
  out.point = mine + out.normal * least;
  return true;
}

// Solves for the first crossing with the sphere, assuming `dir` is unit length so that the
// quadratic's leading factor is 1. From 5 units away straight at a sphere of radius 1, b is -5, cc
// is 24 and t is 5 - 1 = 4.
bool RaySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float& t, Vec3& normal) {
  const Vec3 m = o - c;
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0.0f) return false;  // starts inside
  const float b = glm::dot(m, dir);
  if (b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  normal = (o + dir * t - c) / r;
  return true;
}

}  // namespace

PhysicsShape PhysicsShape::Sphere(const Vec3& center, float radius) {
  PhysicsShape s;
  s._kind = Kind::Sphere;
  s._center = center;
  // Equal segment ends let the round code treat a sphere as a capsule of no length.
  s._a = center;
  s._b = center;
  s._radius = radius;
  s.ComputeBounds();
  return s;
}

PhysicsShape PhysicsShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
  PhysicsShape s;
  s._kind = Kind::Capsule;
  s._center = 0.5f * (a + b);
  s._a = a;
  s._b = b;
  s._radius = radius;
  s.ComputeBounds();
  return s;
}

PhysicsShape PhysicsShape::Box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& halfExtents) {
  PhysicsShape s;
  s._kind = Kind::Box;
  s._center = center;
  for (int i = 0; i < 3; ++i) s._axes[i] = axes[i];
  s._half = halfExtents;
  s.ComputeBounds();
  return s;
}

void PhysicsShape::ComputeBounds() {
  if (IsRound()) {
    _bounds = {glm::min(_a, _b) - Vec3(_radius), glm::max(_a, _b) + Vec3(_radius)};
    return;
  }
  Vec3 reach{0.0f};
  // Each axis adds its absolute share to the world extents. A cube of half extent 1 turned 45
  // degrees about Y reaches 1.414 along X and Z.
  for (int i = 0; i < 3; ++i) reach += glm::abs(_axes[i]) * _half[i];
  _bounds = {_center - reach, _center + reach};
}

// Moves the finished bounds along with the shape; a translation changes neither axes nor sizes, so
// nothing is recomputed.
PhysicsShape PhysicsShape::Translated(const Vec3& offset) const {
  PhysicsShape s = *this;
  s._center += offset;
  s._a += offset;
  s._b += offset;
  s._bounds.min += offset;
  s._bounds.max += offset;
  return s;
}

bool PhysicsShape::Overlaps(const PhysicsShape& other) const {
  if (!_bounds.Overlaps(other._bounds)) return false;
  Vec3 p{0.0f};
  Vec3 q{0.0f};
  if (IsRound() && other.IsRound()) {
    const float reach = _radius + other._radius;
    return ClosestSegmentSegment(_a, _b, other._a, other._b, p, q) <= reach * reach;
  }
  if (IsRound()) return ClosestSegmentBox(other, _a, _b, p, q) <= _radius * _radius;
  if (other.IsRound())
    return ClosestSegmentBox(*this, other._a, other._b, p, q) <= other._radius * other._radius;
  return BoxBox(*this, other, nullptr);
}

bool PhysicsShape::ComputePenetration(const PhysicsShape& other, Penetration& out) const {
  if (!_bounds.Overlaps(other._bounds)) return false;
  if (IsRound()) return RoundPenetration(_a, _b, _radius, other, out);
  if (other.IsRound()) {
    // Push the round one out of this box, then turn it round.
    if (!RoundPenetration(other._a, other._b, other._radius, *this, out)) return false;
    // RoundPenetration's normal points from the box to the round shape, but callers get one
    // pointing from `other` towards this shape.
    out.normal = -out.normal;
    out.point = ClosestPoint(other._center);
    return true;
  }
  return BoxBox(*this, other, &out);
}

bool PhysicsShape::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                           Vec3& normal) const {
  float t = std::numeric_limits<float>::max();
  Vec3 n{0.0f};
  bool hit = false;
  if (_kind == Kind::Box) {
    const Vec3 o = ToBoxLocal(*this, origin);
    const Vec3 d{glm::dot(dir, _axes[0]), glm::dot(dir, _axes[1]), glm::dot(dir, _axes[2])};
    float tEnter = -std::numeric_limits<float>::max();
    float tExit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < kEpsilon) {
        if (std::fabs(o[i]) > _half[i]) return false;
        continue;
      }
      const float ta = (-_half[i] - o[i]) / d[i];
      const float tb = (_half[i] - o[i]) / d[i];
      const float lo = std::min(ta, tb);
      // The ray is inside the box only after entering the last slab, so the latest entry gives
      // both the distance and the face hit.
      if (lo > tEnter) {
        tEnter = lo;
        enterAxis = i;
      }
      tExit = std::min(tExit, std::max(ta, tb));
      if (tEnter > tExit) return false;
    }
    if (enterAxis < 0 || tEnter < 0.0f) return false;  // behind the origin, or the origin is inside
    t = tEnter;
    n = _axes[enterAxis] * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
    hit = true;
  } else {
    const Vec3 toOrigin = origin - ClosestOnSegment(_a, _b, origin);
    // Needed for the whole capsule at once: from inside its cylinder, a ray could otherwise report
    // an end sphere it meets from within.
    if (glm::dot(toOrigin, toOrigin) <= _radius * _radius) return false;  // starts inside
    float ts = 0.0f;
    Vec3 ns{0.0f};
    const auto keepNearest = [&](const Vec3& sphereCenter) {
      if (!RaySphere(origin, dir, sphereCenter, _radius, ts, ns) || ts >= t) return;
      t = ts;
      n = ns;
      hit = true;
    };
    keepNearest(_a);
    if (_kind == Kind::Capsule) {
      keepNearest(_b);
      // The side of the cylinder between the two end spheres.
      const Vec3 axisVec = _b - _a;
      const float len = glm::length(axisVec);
      if (len > kEpsilon) {
        const Vec3 u = axisVec / len;
        const Vec3 w = origin - _a;
        // Dropping the parts along the axis reduces the cylinder to a circle in the plane across
        // it. A ray parallel to the axis has nothing left there and can hit only the end spheres.
        const Vec3 dp = dir - u * glm::dot(dir, u);
        const Vec3 wp = w - u * glm::dot(w, u);
        const float qa = glm::dot(dp, dp);
        if (qa > kEpsilon) {
          const float qb = 2.0f * glm::dot(wp, dp);
          const float qc = glm::dot(wp, wp) - _radius * _radius;
          const float disc = qb * qb - 4.0f * qa * qc;
          if (disc >= 0.0f) {
            const float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
            // The quadratic describes an endless cylinder, so a hit counts only between the
            // segment ends; past them the spheres decide.
            const float along = glm::dot(w + dir * tc, u);
            if (tc >= 0.0f && along >= 0.0f && along <= len && tc < t) {
              t = tc;
              n = (origin + dir * tc - (_a + u * along)) / _radius;
              hit = true;
            }
          }
        }
      }
    }
  }
  // On a miss `distance` and `normal` are left untouched.
  if (!hit || t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

Vec3 PhysicsShape::ClosestPoint(const Vec3& point) const {
  if (_kind == Kind::Box) return ClosestOnBox(*this, point);
  const Vec3 q = ClosestOnSegment(_a, _b, point);
  const Vec3 d = point - q;
  const float len = glm::length(d);
  // A point within the radius is returned as it is, which also avoids dividing by a zero length
  // when it lies on the segment.
  return len <= _radius ? point : q + d * (_radius / len);
}

}  // namespace engine
