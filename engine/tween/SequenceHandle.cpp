/*
 * Builds a sequence's timeline by editing the sequence's pooled record through its handle. Tweens
 * and callbacks go through the manager's AddToSequence, which keeps elements sorted by start time
 * and stretches the duration; the interval calls edit those fields directly. Both routes refuse
 * changes once the record's time has reached zero, so building must finish before the first play.
 */
#include "engine/tween/SequenceHandle.h"

#include <algorithm>
#include <utility>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// Gives null for an ended handle and for a plain tween, so each builder call then does nothing and
// still chains.
TweenRecord* SequenceRecord(const TweenHandle& handle) {
  TweenRecord* r = TweenPool::Resolve(handle);
  return r && r->isSequence ? r : nullptr;
}

}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  if (TweenRecord* s = SequenceRecord(*this))
    s->manager->AddToSequence(*s, s->sequenceDuration, tween, nullptr);
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (TweenRecord* s = SequenceRecord(*this)) s->manager->AddToSequence(*s, s->lastStart, tween, nullptr);
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
  if (TweenRecord* s = SequenceRecord(*this)) s->manager->AddToSequence(*s, seconds, tween, nullptr);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(TweenCallback callback) {
  // The empty handle has index 0, which tells AddToSequence to store the callback instead of a
  // child.
  if (TweenRecord* s = SequenceRecord(*this))
    s->manager->AddToSequence(*s, s->sequenceDuration, TweenHandle(), std::move(callback));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, TweenCallback callback) {
  if (TweenRecord* s = SequenceRecord(*this))
    s->manager->AddToSequence(*s, seconds, TweenHandle(), std::move(callback));
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (TweenRecord* s = SequenceRecord(*this)) {
    if (s->time >= 0.0) return *this;  // already playing
    // lastStart stays put, so a Join after an interval still pairs with the last element added. A
    // 0.4 s tween plus a 0.1 s gap puts the next Append at 0.5.
    s->sequenceDuration += std::max(seconds, 0.0f);
    s->duration = static_cast<float>(s->sequenceDuration);
  }
  return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
  if (TweenRecord* s = SequenceRecord(*this)) {
    if (s->time >= 0.0) return *this;
    const double gap = std::max(seconds, 0.0f);
    // Shifting all starts by the same gap keeps the elements sorted, which AddToSequence's binary
    // search needs.
    for (SequenceElement& e : s->elements) e.start += gap;
    s->sequenceDuration += gap;
    s->lastStart += gap;
    s->duration = static_cast<float>(s->sequenceDuration);
  }
  return *this;
}

}  // namespace engine
