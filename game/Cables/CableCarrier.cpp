#include "game/Cables/CableCarrier.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(CableCarrier, "CableCarrier");

namespace {

// The rope is asked for a new length only after the end moved more than this, world units.
constexpr float kLengthStep = 0.1f;
// Float rounding of positions must not turn a step of exactly 0.1 into a change.
constexpr float kStepTolerance = 1e-4f;
}  // namespace

float CableCarrier::CurrentDistance() const {
  const engine::Transform* start = startPoint.Get();
  return start ? glm::distance(transform().position(), start->position()) : 0.0f;
}

void CableCarrier::TakeRatio(float distance) {
  const engine::Rope* r = rope.Get();
  if (!r) return;
  _startDistance = distance;
  _lengthMultiplier = r->restLength() / distance;
  _hasRatio = true;
}

void CableCarrier::Start() {
  if (!startPoint) engine::Log::Error(name() + ": CableCarrier.startPoint is not set");
  if (!ropeCursor) engine::Log::Error(name() + ": CableCarrier.ropeCursor is not set");
  if (!rope) engine::Log::Error(name() + ": CableCarrier.rope is not set");
  const float d = CurrentDistance();
  // Ends that start at the same point have no proportion yet (it would be infinite).
  if (d > kLengthStep + kStepTolerance) TakeRatio(d);
}

void CableCarrier::Update() {
  const float d = CurrentDistance();
  if (!_hasRatio) {
    // The first distance past one step becomes the reference; the rope keeps its length there.
    if (d > kLengthStep + kStepTolerance) TakeRatio(d);
    return;
  }
  if (std::fabs(d - _startDistance) <= kLengthStep + kStepTolerance) return;
  _startDistance = d;
  if (engine::RopeCursor* cursor = ropeCursor.Get()) cursor->ChangeLength(d * _lengthMultiplier);
}
