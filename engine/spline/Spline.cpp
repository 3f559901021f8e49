/*
 * Evaluates the curve in two steps: ParameterAt turns an arc-length fraction into a segment index
 * plus fraction by searching _arc, and SegmentPoint works out that place on the segment. Rebuild
 * fills _arc and _samples by walking the same SegmentPoint, so the table must exist before a
 * lookup, which the evaluators ensure through EnsureBuilt. World results are local ones put
 * through the Transform.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Gives exactly zero for a vector too short to have a direction; PointDirection tests for that
// zero to choose its fallbacks.
Vec3 Unit(const Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-9f ? v / length : Vec3(0.0f);
}
}  // namespace

void Spline::Awake() {
  Rebuild();
}

int Spline::SegmentCount() const {
  const int n = pointCount();
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

// The second addition brings a negative remainder back into range: with 4 points, -1 gives -1 + 4
// = 3. Needs at least one point.
int Spline::Wrap(int index) const {
  const int n = pointCount();
  return ((index % n) + n) % n;
}

Vec3 Spline::PointDirection(int i) const {
  const SplinePoint& p = points[static_cast<size_t>(i)];
  if (p.useTangent) {
    const Vec3 authored = Unit(p.tangent);
    // A zero authored tangent falls through to the neighbours' directions.
    if (authored != Vec3(0.0f)) return authored;
  }
  const int n = pointCount();
  const bool hasPrevious = closed || i > 0;
  const bool hasNext = closed || i < n - 1;
  const Vec3 toNext =
      hasNext ? Unit(points[static_cast<size_t>(Wrap(i + 1))].position - p.position) : Vec3(0.0f);
  const Vec3 fromPrevious =
      hasPrevious ? Unit(p.position - points[static_cast<size_t>(Wrap(i - 1))].position) : Vec3(0.0f);
  // At an open end the missing neighbour counts as zero, so the bisector is the direction of the
  // one segment there.
  const Vec3 bisector = Unit(toNext + fromPrevious);
  // A path that doubles back on itself has no bisector: leave along the next segment.
  return bisector != Vec3(0.0f) ? bisector : (toNext != Vec3(0.0f) ? toNext : fromPrevious);
}

Vec3 Spline::SegmentPoint(int segment, float u, Vec3* derivative) const {
  const int i = segment;
  const int j = Wrap(segment + 1);
  const Vec3 p0 = points[static_cast<size_t>(i)].position;
  const Vec3 p1 = points[static_cast<size_t>(j)].position;
  if (interpolation == Interpolation::Linear) {
    if (derivative) *derivative = p1 - p0;
    return p0 + (p1 - p0) * u;
  }
  // Scaling by the chord keeps a straight segment at even speed: from 0 to 2 along its line, the
  // cubic reduces to 2u.
  const float chord = glm::length(p1 - p0);
  const Vec3 m0 = PointDirection(i) * chord;
  const Vec3 m1 = PointDirection(j) * chord;
  const float u2 = u * u;
  const float u3 = u2 * u;
  if (derivative) {
    *derivative = p0 * (6.0f * u2 - 6.0f * u) + m0 * (3.0f * u2 - 4.0f * u + 1.0f) +
                  p1 * (-6.0f * u2 + 6.0f * u) + m1 * (3.0f * u2 - 2.0f * u);
  }
  return p0 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m0 * (u3 - 2.0f * u2 + u) + p1 * (-2.0f * u3 + 3.0f * u2) +
         m1 * (u3 - u2);
}

void Spline::Rebuild() {
  // Recorded before the early return, so a spline without segments is not rebuilt at each check.
  _builtPoints = pointCount();
  _builtClosed = closed;
  _builtSamplesPerSegment = std::max(samplesPerSegment, 1);
  _arc.clear();
  _samples.clear();
  const int segments = SegmentCount();
  if (segments == 0) return;
  const int perSegment = _builtSamplesPerSegment;
  _arc.reserve(static_cast<size_t>(segments * perSegment + 1));
  _samples.reserve(_arc.capacity());
  _samples.push_back(points.front().position);
  _arc.push_back(0.0f);
  for (int s = 0; s < segments; ++s) {
    // Starts at 1 because a segment's first sample is the previous one's last. Entry k of the
    // table therefore lies at parameter k / perSegment, which ParameterAt relies on.
    for (int k = 1; k <= perSegment; ++k) {
      const Vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(perSegment), nullptr);
      _arc.push_back(_arc.back() + glm::length(p - _samples.back()));
      _samples.push_back(p);
    }
  }
}

// Compares just these three values; a moved point or a changed interpolation leaves them equal and
// needs an explicit Rebuild.
void Spline::EnsureBuilt() const {
  if (_builtPoints != pointCount() || _builtClosed != closed ||
      _builtSamplesPerSegment != std::max(samplesPerSegment, 1))
    const_cast<Spline*>(this)->Rebuild();
}

float Spline::ParameterAt(float t) const {
  if (closed) {
    // 1.25 becomes 0.25 and -0.25 becomes 0.75, while exactly 1 stays 1 and means the end of the
    // loop.
    if (t < 0.0f || t > 1.0f) t -= std::floor(t);
  } else {
    t = Math::Clamp01(t);
  }
  const float total = _arc.back();
  const int perSegment = _builtSamplesPerSegment;
  const float last = static_cast<float>(SegmentCount());
  // All samples coincide, so there is no length to measure by; t is spread evenly over the
  // segments.
  if (total <= 0.0f) return t * last;
  const float s = t * total;
  // The first sample at or past s, and the one before it.
  const auto it = std::lower_bound(_arc.begin(), _arc.end(), s);
  if (it == _arc.begin()) return 0.0f;
  if (it == _arc.end()) return last;
  const size_t k = static_cast<size_t>(it - _arc.begin());
  const float a = _arc[k - 1];
  const float b = _arc[k];
  const float f = b > a ? (s - a) / (b - a) : 0.0f;
  // With 24 samples per segment, k = 31 and f = 0.5 give 30.5 / 24 = 1.27: segment 1, 0.27 along.
  return std::min((static_cast<float>(k - 1) + f) / static_cast<float>(perSegment), last);
}

Vec3 Spline::LocalAt(float parameter, Vec3* derivative) const {
  const int segments = SegmentCount();
  // The curve's end has a parameter equal to the segment count; it becomes the last segment at u =
  // 1.
  int segment = std::min(static_cast<int>(parameter), segments - 1);
  segment = std::max(segment, 0);
  return SegmentPoint(segment, parameter - static_cast<float>(segment), derivative);
}

Vec3 Spline::EvaluateLocalPosition(float t) const {
  if (pointCount() == 0) return Vec3(0.0f);
  if (pointCount() == 1) return points.front().position;
  EnsureBuilt();
  return LocalAt(ParameterAt(t), nullptr);
}

Vec3 Spline::EvaluateLocalDirection(float t) const {
  if (pointCount() < 2) return Math::Forward;
  EnsureBuilt();
  Vec3 derivative(0.0f);
  LocalAt(ParameterAt(t), &derivative);
  return Unit(derivative);
}

Vec3 Spline::EvaluatePosition(float t) const {
  if (pointCount() == 0) return transform().position();
  return transform().TransformPoint(EvaluateLocalPosition(t));
}

Vec3 Spline::EvaluateDirection(float t) const {
  if (pointCount() < 2) return transform().forward();
  // Through the full matrix, so that a squashed object bends the direction with the curve.
  return Unit(transform().TransformVector(EvaluateLocalDirection(t)));
}

Vec3 Spline::EvaluateTangent(float t) const {
  return EvaluateDirection(t) * Length();
}

// Sums transformed sample steps on each call, since uneven scale stretches each step differently.
float Spline::Length() const {
  if (pointCount() < 2) return 0.0f;
  EnsureBuilt();
  const Transform& tr = transform();
  float length = 0.0f;
  for (size_t k = 1; k < _samples.size(); ++k)
    length += glm::length(tr.TransformVector(_samples[k] - _samples[k - 1]));
  return length;
}

Vec3 Spline::WorldPoint(int index) const {
  // Also catches the index -1 that LastWorldPoint passes for an empty spline.
  if (pointCount() == 0) return transform().position();
  index = std::clamp(index, 0, pointCount() - 1);
  return transform().TransformPoint(points[static_cast<size_t>(index)].position);
}

}  // namespace engine
