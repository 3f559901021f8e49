/*
 * Reads and changes a tween's record through its handle. Each call resolves the handle in
 * TweenPool first and does nothing, or returns false or zero, when the tween has ended. Setters
 * only store fields, which the manager reads as it plays the tween; SetTarget and SetLink also
 * file the tween under the object, so that the object's destruction can find it.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/AnimationCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// The manager casts by this kind to ask whether a destroy was requested, so it must match the real
// type. A plain Object counts as alive for as long as its handle resolves.
LifeKind KindOf(const Object& o) {
  if (dynamic_cast<const Component*>(&o)) return LifeKind::Component;
  if (dynamic_cast<const GameObject*>(&o)) return LifeKind::GameObject;
  return LifeKind::Object;
}

}  // namespace

bool TweenHandle::IsActive() const {
  return TweenPool::Resolve(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
  const TweenRecord* r = TweenPool::Resolve(*this);
  return r && !r->paused;
}

float TweenHandle::Elapsed() const {
  const TweenRecord* r = TweenPool::Resolve(*this);
  if (!r) return 0.0f;
  // The record's time includes the delay: with a delay of 1 s, a time of 1.5 gives 0.5. The outer
  // max keeps the wait itself at 0.
  return static_cast<float>(std::max(r->time - std::max(r->delay, 0.0f), 0.0));
}

float TweenHandle::Duration() const {
  const TweenRecord* r = TweenPool::Resolve(*this);
  return r ? r->duration : 0.0f;
}

void TweenHandle::Kill(bool complete) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->manager->Kill(*r, complete, false);
}

TweenHandle& TweenHandle::Pause() {
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->paused = true;
  return *this;
}

TweenHandle& TweenHandle::Play() {
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->paused = false;
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    r->ease = ease;
    // The curve wins while this flag is set, so the last SetEase call decides.
    r->useCurve = false;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    r->curve = curve;
    r->useCurve = true;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // AddToSequence measures a tween as it is added, so set delay and loops before that; a later
  // change does not stretch the sequence.
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->delay = std::max(seconds, 0.0f);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    // Any negative count means endless and is stored as -1; 0 becomes one cycle.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object& target) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    r->target = target.Handle();
    r->targetKind = KindOf(target);
    // An entry under an earlier target may stay in that object's list. It does no harm, because
    // the manager compares the record's target and link before killing.
    r->manager->Track(r->target, *this);
  }
  return *this;
}

TweenHandle& TweenHandle::SetLink(const Component& owner) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    // A tween has one link, so a second SetLink replaces the first. The target is separate, and
    // the death of either ends the tween.
    r->link = owner.Handle();
    r->linkKind = LifeKind::Component;
    r->manager->Track(r->link, *this);
  }
  return *this;
}

TweenHandle& TweenHandle::SetLink(const GameObject& owner) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    r->link = owner.Handle();
    r->linkKind = LifeKind::GameObject;
    r->manager->Track(r->link, *this);
  }
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(TweenCallback callback) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) {
    r->onUpdate = std::move(callback);
    // Goto tests this flag alone before calling onUpdate, so it must follow the callback: passing
    // an empty one turns updates off. Setting it also takes a transform tween off the manager's
    // short path, which calls no onUpdate.
    r->hasOnUpdate = static_cast<bool>(r->onUpdate);
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnKill(TweenCallback callback) {
  // Runs after onComplete when a tween completes, by which time the handle already reads as
  // inactive.
  if (TweenRecord* r = TweenPool::Resolve(*this)) r->onKill = std::move(callback);
  return *this;
}

}  // namespace engine
