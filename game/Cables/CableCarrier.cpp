#include "game/Cables/CableCarrier.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(CableCarrier, "CableCarrier");

namespace {
// The rope is asked for a new length only after the end moved more than this, world units.
constexpr float kLengthStep = 0.1f;
}  // namespace

float CableCarrier::CurrentDistance() const {
  const engine::Transform* start = startPoint.Get();
  return start ? glm::distance(transform().position(), start->position()) : 0.0f;
}

void CableCarrier::TakeRatio(float distance) {
  const engine::Rope* r = rope.Get();
  if (!r) return;
  const float multiplier = r->restLength() / distance;
  // Ends at the same point (or so close that the ratio overflows) have no proportion to keep.
  if (!std::isfinite(multiplier)) return;
  _startDistance = distance;
  _lengthMultiplier = multiplier;
  _hasRatio = true;
}

void CableCarrier::Start() {
  if (!startPoint) engine::Log::Error(name() + ": CableCarrier.startPoint is not set");
  if (!ropeCursor) engine::Log::Error(name() + ": CableCarrier.ropeCursor is not set");
  if (!rope) engine::Log::Error(name() + ": CableCarrier.rope is not set");
  TakeRatio(CurrentDistance());
}

void CableCarrier::Update() {
  const float d = CurrentDistance();
  if (!_hasRatio) {
    // Ends that started together: the first step away from 0 becomes the reference, and the
    // rope keeps its authored length there.
    if (d > kLengthStep) TakeRatio(d);
    return;
  }
  if (!(std::fabs(d - _startDistance) > kLengthStep)) return;
  _startDistance = d;
  if (engine::RopeCursor* cursor = ropeCursor.Get()) cursor->ChangeLength(d * _lengthMultiplier);
}
