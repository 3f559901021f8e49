#pragma once
// A curve through control points, sampled by arc length: roads of the stage pieces, paths.
//
// Points are in the object's local space; the Transform places, turns and scales the curve, so
// moving the object needs no rebuild. Between two points the curve is a cubic Hermite segment.
// Smooth: each point's direction bisects the directions to its neighbours (or is the authored
// tangent direction), scaled by the segment's length — a Catmull-Rom-like curve through every
// point that neither overshoots nor loops when points are unevenly spaced; collinear points give
// a straight line. Linear: straight segments with sharp corners. An open spline's ends point at
// their neighbours. t in 0..1 runs by arc length (t = 0.5 is half way along the curve), from an
// arc-length table built by Rebuild(); call it after editing the points.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

/// One control point, in the spline object's local space.
struct SplinePoint {
  Vec3 position{0.0f};
  /// When useTangent, the direction the curve passes this point in (its length is ignored).
  bool useTangent = false;
  Vec3 tangent{0.0f, 0.0f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("position", position);
    v("useTangent", useTangent);
    v("tangent", tangent);
  }
};

class Spline final : public Component {
 public:
  enum class Interpolation { Smooth, Linear };

  std::vector<SplinePoint> points;
  /// The last point joins back to the first.
  bool closed = false;
  Interpolation interpolation = Interpolation::Smooth;
  /// Arc-length samples per segment; more = closer to true arc length.
  int samplesPerSegment = 24;

  /// Rebuilds the arc-length table from the points (allocates; not for every frame).
  void Rebuild();

  /// World position at arc-length fraction t (clamped to 0..1, wrapped when closed).
  Vec3 EvaluatePosition(float t) const;
  /// World unit direction of travel at t.
  Vec3 EvaluateDirection(float t) const;
  /// World derivative of the position with respect to t: the direction times Length().
  Vec3 EvaluateTangent(float t) const;
  Vec3 EvaluateLocalPosition(float t) const;
  Vec3 EvaluateLocalDirection(float t) const;

  /// World length of the curve (follows the Transform's scale).
  float Length() const;
  /// Length in the object's local units, from the last Rebuild.
  float LocalLength() const { return _arc.empty() ? 0.0f : _arc.back(); }

  int pointCount() const { return static_cast<int>(points.size()); }
  /// Control point `index` in world space.
  Vec3 WorldPoint(int index) const;
  Vec3 FirstWorldPoint() const { return WorldPoint(0); }
  Vec3 LastWorldPoint() const { return WorldPoint(pointCount() - 1); }

  template <class V>
  void Reflect(V& v) {
    v("points", points);
    v("closed", closed);
    v("interpolation", interpolation);
    v("samplesPerSegment", samplesPerSegment);
  }

 protected:
  void Awake() override;

 private:
  int SegmentCount() const;
  int Wrap(int index) const;
  Vec3 PointDirection(int index) const;
  Vec3 SegmentPoint(int segment, float u, Vec3* derivative) const;
  /// Curve parameter (segment index plus fraction) at arc-length fraction t.
  float ParameterAt(float t) const;
  Vec3 LocalAt(float parameter, Vec3* derivative) const;
  void EnsureBuilt() const;

  // Built by Rebuild, for the point count and closed flag recorded with it. Mutable so that a
  // spline read before its first Rebuild builds itself rather than reading garbage.
  mutable std::vector<float> _arc;     // arc length from the start at each sample
  mutable std::vector<Vec3> _samples;  // local position at each sample
  mutable int _builtPoints = -1;
  mutable bool _builtClosed = false;
  mutable int _builtSamplesPerSegment = 0;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Spline::Interpolation, {engine::Spline::Interpolation::Smooth, "Smooth"},
                     {engine::Spline::Interpolation::Linear, "Linear"});
