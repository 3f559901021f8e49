#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {
float Rope::MinimumLength() const {
  return 0.001f * static_cast<float>(std::max(particleCount - 1, 1));
}

void Rope::SetRestLength(float length) {
  _restLength = std::max(length, MinimumLength());
}

float Rope::CurrentLength() const {
  float sum = 0.0f;
  for (size_t i = 1; i < _positions.size(); ++i) sum += glm::length(_positions[i] - _positions[i - 1]);
  return sum;
}

void Rope::Start() {
  if (static_cast<int>(_positions.size()) != std::max(particleCount, 2)) ResetParticles();
}

void Rope::ResetParticles() {
  particleCount = std::max(particleCount, 2);
  _restLength = std::max(_restLength, MinimumLength());
  const Transform* start = startAttachment.Get();
  const Transform* end = endAttachment.Get();
  Vec3 a = start ? start->position() : transform().position();
  Vec3 b = end ? end->position() : a - Math::Up * _restLength;
  if (!start && end) a = b + Math::Up * _restLength;
  _positions.resize(static_cast<size_t>(particleCount));
  _previous.resize(static_cast<size_t>(particleCount));
  for (int i = 0; i < particleCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(particleCount - 1);
    _positions[static_cast<size_t>(i)] = a + (b - a) * t;
  }
  _previous = _positions;
  _startPin = a;
  _endPin = b;
  _accumulator = 0.0f;
  _stillSteps = 0;
  _sleeping = false;
}

Rope::RestInputs Rope::CurrentInputs(const Vec3& startPin, const Vec3& endPin) const {
  RestInputs in;
  in.startPin = startPin;
  in.endPin = endPin;
  in.startPinned = static_cast<bool>(startAttachment);
  in.endPinned = static_cast<bool>(endAttachment);
  in.restLength = _restLength;
  in.gravity = gravity;
  in.damping = damping;
  in.iterations = iterations;
  in.hasFloor = hasFloor;
  in.floorHeight = floorHeight;
  in.radius = radius;
  return in;
}

void Rope::LateUpdate() {
  Simulate(Time::DeltaTime());
}

void Rope::Simulate(float deltaTime) {
  if (_positions.size() < 2) ResetParticles();
  const Transform* start = startAttachment.Get();
  const Transform* end = endAttachment.Get();
  const Vec3 startTo = start ? start->position() : _startPin;
  const Vec3 endTo = end ? end->position() : _endPin;

  const float h = std::max(subStep, 1e-4f);
  _accumulator += std::max(deltaTime, 0.0f);
  int steps = static_cast<int>(_accumulator / h);
  if (steps > maxSubSteps) {
    // A hitch: run what the cap allows and forget the rest; catching up would make the next
    // frame slower still.
    steps = std::max(maxSubSteps, 1);
    _accumulator = 0.0f;
  } else {
    _accumulator -= static_cast<float>(steps) * h;
  }
  // A sleeping rope wakes when an end moved or a setting changed since it fell asleep.
  const RestInputs inputs = CurrentInputs(startTo, endTo);
  if (_sleeping && !(inputs == _restInputs)) {
    _sleeping = false;
    _stillSteps = 0;
  }
  // The attachments moved over the whole frame: spread that motion over the steps, so a fast
  // drag pulls the rope smoothly instead of in one jerk.
  constexpr float kRestMotionSquared = kRestMotion * kRestMotion;
  for (int s = 0; s < steps && !_sleeping; ++s) {
    const float f = static_cast<float>(s + 1) / static_cast<float>(steps);
    const float moved = Step(h, _startPin + (startTo - _startPin) * f, _endPin + (endTo - _endPin) * f);
    _stillSteps = moved <= kRestMotionSquared ? _stillSteps + 1 : 0;
  }
  if (!_sleeping && sleeps && _stillSteps >= kRestSteps) {
    _sleeping = true;
    _restInputs = inputs;
  }
  // Pinned ends sit on their attachments even in a frame too short for a step.
  if (start) _positions.front() = startTo;
  if (end) _positions.back() = endTo;
  _startPin = startTo;
  _endPin = endTo;
}

float Rope::Step(float h, const Vec3& startPin, const Vec3& endPin) {
  const bool startPinned = static_cast<bool>(startAttachment);
  const bool endPinned = static_cast<bool>(endAttachment);
  const size_t n = _positions.size();
  const float keep = std::max(0.0f, 1.0f - damping * h);
  const Vec3 gravityStep = gravity * (h * h);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = _positions[i];
    _positions[i] = p + (p - _previous[i]) * keep + gravityStep;
    _previous[i] = p;
  }
  if (startPinned) _previous.front() = _positions.front() = startPin;
  if (endPinned) _previous.back() = _positions.back() = endPin;

  const float segment = _restLength / static_cast<float>(n - 1);
  Vec3* p = _positions.data();
  // Inverse masses: a pinned particle does not give way. Only the first and the last segment can
  // have a pinned end; the segments between share the correction equally.
  const size_t last = n - 2;  // the last segment
  const float firstA = startPinned ? 0.0f : 1.0f;
  const float lastB = endPinned ? 0.0f : 1.0f;
  const auto solve = [&](size_t i) {
    const float wa = i == 0 ? firstA : 1.0f;
    const float wb = i == last ? lastB : 1.0f;
    const float w = wa + wb;
    if (w == 0.0f) return;
    const Vec3 d = p[i + 1] - p[i];
    const float length = glm::length(d);
    if (length < 1e-9f) return;
    const Vec3 correction = d * ((length - segment) / (length * w));
    p[i] += correction * wa;
    p[i + 1] -= correction * wb;
  };
  // Each pass solves the even segments, then the odd ones (a red-black Gauss-Seidel sweep). The
  // segments of one colour share no particle, so the processor works on several at once instead
  // of waiting for each square root and division in turn; the rope converges as fast as with a
  // sweep from one end to the other.
  for (int it = 0; it < iterations; ++it) {
    for (size_t i = 0; i <= last; i += 2) solve(i);
    for (size_t i = 1; i <= last; i += 2) solve(i);
  }
  if (hasFloor) {
    // The floor: a particle below it is lifted onto it, and its vertical speed is dropped so it
    // lies still instead of bouncing.
    const float lowest = floorHeight + radius;
    for (size_t i = 0; i < n; ++i) {
      if ((i == 0 && startPinned) || (i + 1 == n && endPinned)) continue;
      if (_positions[i].y < lowest) {
        _positions[i].y = lowest;
        _previous[i].y = lowest;
      }
    }
  }
  float moved = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 d = _positions[i] - _previous[i];
    moved = std::max(moved, glm::dot(d, d));
  }
  return moved;
}

}  // namespace engine
