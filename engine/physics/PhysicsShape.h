#pragma once
// A collider's shape in world space, and the geometry the physics pass and the queries need.
//
// Two families: round shapes (a segment swept by a radius: a sphere is a segment of length 0, a
// capsule a longer one) and oriented boxes. Every pair has an exact overlap test, a penetration
// (how far and which way to push one out of the other) and a ray cast.

#include "engine/core/Math.h"

namespace engine {

/// Axis-aligned bounds in world units.
struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
  /// These bounds grown by `amount` on every side.
  Aabb Expanded(float amount) const { return {min - Vec3(amount), max + Vec3(amount)}; }
  /// The smallest bounds holding both.
  Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
};

/// Which way and how far to move a shape to end an overlap.
struct Penetration {
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing from the other shape towards this one
  float depth = 0.0f;             // world units along `normal`
  Vec3 point{0.0f};               // a point on the other shape's surface near the contact
};

class PhysicsShape {
 public:
  enum class Kind { Sphere, Capsule, Box };

  /// A sphere of `radius` world units around `center`.
  static PhysicsShape Sphere(const Vec3& center, float radius);
  /// A capsule: the segment a..b swept by `radius`.
  static PhysicsShape Capsule(const Vec3& a, const Vec3& b, float radius);
  /// An oriented box: unit axes, and half its size along each of them.
  static PhysicsShape Box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& halfExtents);

  Kind kind() const { return _kind; }
  bool IsRound() const { return _kind != Kind::Box; }
  Vec3 center() const { return _center; }
  const Aabb& bounds() const { return _bounds; }
  // Round shapes.
  Vec3 segmentA() const { return _a; }
  Vec3 segmentB() const { return _b; }
  float radius() const { return _radius; }
  // Boxes.
  Vec3 axis(int i) const { return _axes[i]; }
  Vec3 halfExtents() const { return _half; }

  /// True when the two shapes share at least one point (touching counts).
  bool Overlaps(const PhysicsShape& other) const;
  /// When the shapes overlap, fills `out` with the push that moves this shape out of `other`.
  bool ComputePenetration(const PhysicsShape& other, Penetration& out) const;
  /// Nearest entry of the ray origin + t * unitDirection, 0 <= t <= maxDistance, into the shape.
  /// A ray that starts inside the shape does not hit it.
  bool Raycast(const Vec3& origin, const Vec3& unitDirection, float maxDistance, float& distance,
               Vec3& normal) const;
  /// The point of the shape (surface or inside) nearest to `point`.
  Vec3 ClosestPoint(const Vec3& point) const;
  /// The same shape moved by `offset`.
  PhysicsShape Translated(const Vec3& offset) const;

 private:
  void ComputeBounds();

  Kind _kind = Kind::Sphere;
  Vec3 _center{0.0f};
  Vec3 _a{0.0f};
  Vec3 _b{0.0f};
  float _radius = 0.0f;
  Vec3 _axes[3] = {Math::Right, Math::Up, Math::Forward};
  Vec3 _half{0.0f};
  Aabb _bounds;
};

}  // namespace engine
