#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// Frame times are floats summed in double; a tween counts as reaching a time point when it is
// within this of it, so that 30 frames of 1/60 s make exactly 0.5 s.
constexpr double kEpsilon = 1e-5;

bool IsAlive(ObjectHandle handle, LifeKind kind) {
  if (kind == LifeKind::None) return true;
  Object* o = Object::Resolve(handle);
  if (!o) return false;
  // An object that is being destroyed this frame is as good as gone: nothing more is written to it.
  if (kind == LifeKind::Component) return !static_cast<Component*>(o)->IsDestroyRequested();
  if (kind == LifeKind::GameObject) return !static_cast<GameObject*>(o)->IsDestroyRequested();
  return true;
}

Transform* TargetTransform(const TweenRecord& r) {
  return static_cast<Transform*>(Object::Resolve(r.target));
}

Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

// Exact at both ends (a tween lands exactly on its end value), unlike a + (b - a) * t.
Vec4 Mix(const Vec4& a, const Vec4& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return a * (1.0f - t) + b * t;
}

Quat MixRotation(const Vec4& a, const Vec4& b, float t) {
  if (t == 0.0f) return ToQuat(a);
  if (t == 1.0f) return ToQuat(b);
  return Math::SlerpUnclamped(ToQuat(a), ToQuat(b), t);
}

// Where a play time (delay excluded) falls: which cycle, and how many seconds into it.
struct Playhead {
  int64_t cycle = 0;
  double within = 0.0;
};

// x / d, by a multiplication when d is a power of two (1, 0.5, 2 seconds...): then x * (1 / d) is
// the same real number as x / d, exactly, and rounds to the very same double.
double DivideBy(double x, double d) {
  uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof(bits));
  const uint64_t exponent = (bits >> 52) & 0x7FFu;
  // No fraction bits, positive, and 1 / d a normal number too.
  if ((bits & 0x800FFFFFFFFFFFFFull) == 0 && exponent > 1 && exponent < 2045) {
    const uint64_t inverseBits = (2046 - exponent) << 52;
    double inverse = 0.0;
    std::memcpy(&inverse, &inverseBits, sizeof(inverse));
    return x * inverse;
  }
  return x / d;
}

Playhead Locate(const TweenRecord& r, double cycleSeconds, double local) {
  if (r.loops >= 0 && local + kEpsilon >= cycleSeconds * r.loops)
    return {std::max(r.loops, 1) - 1, cycleSeconds};
  if (cycleSeconds <= 0.0) return {0, 0.0};
  const double n = std::floor(DivideBy(local + kEpsilon, cycleSeconds));
  return {static_cast<int64_t>(n), std::clamp(local - n * cycleSeconds, 0.0, cycleSeconds)};
}

bool Backward(const TweenRecord& r, int64_t cycle) {
  return r.loopType == LoopType::Yoyo && (cycle % 2) != 0;
}

float EasedProgress(const TweenRecord& r, double local) {
  const double cycleSeconds = static_cast<double>(std::max(r.duration, 0.0f));
  const Playhead p = Locate(r, cycleSeconds, std::max(local, 0.0));
  const float t = cycleSeconds > 0.0 ? static_cast<float>(DivideBy(p.within, cycleSeconds)) : 1.0f;
  // A yoyo's backward cycle is the forward one played in reverse, ease and all.
  const float progress = Backward(r, p.cycle) ? 1.0f - t : t;
  return r.useCurve ? r.curve.Evaluate(progress) : EvaluateEase(r.ease, progress);
}

// A tween the frame's loop plays itself: a started tweener that moves or scales a transform
// (most tweens), with nothing to call each frame.
bool Plain(const TweenRecord& r) {
  return r.started && !r.isSequence && !r.useCurve && !r.hasOnUpdate && r.targetKind == LifeKind::Component &&
         (r.property == TweenProperty::Position || r.property == TweenProperty::LocalPosition ||
          r.property == TweenProperty::LocalScale);
}

}  // namespace

TweenManager::TweenManager(Scene& scene) : _scene(scene) {
  _active.reserve(256);
  _dead.reserve(256);
}

TweenManager::~TweenManager() {
  for (uint32_t i = 1; i < TweenPool::SlotCount(); ++i) {
    TweenRecord& r = TweenPool::At(i);
    if (r.manager != this) continue;
    if (r.alive) {
      r.alive = false;
      ++r.generation;
    }
    TweenPool::Release(i);
  }
}

// ---- creation --------------------------------------------------------------------------------

TweenHandle TweenManager::Create(TweenRecord*& record) {
  const TweenHandle handle = TweenPool::Allocate(record);
  record->manager = this;
  record->createdFrame = Time::FrameCount();
  _active.push_back(handle);
  ++_liveCount;
  return handle;
}

TweenHandle TweenManager::CreateTransformTween(Transform& target, TweenProperty property,
                                               const Vec4& endValue, float seconds) {
  TweenRecord* r = nullptr;
  const TweenHandle handle = Create(r);
  r->property = property;
  r->to = endValue;
  r->duration = seconds;
  // The transform is the target: the tween dies with it, and KillTweensOf(transform) finds it.
  r->target = target.Handle();
  r->targetKind = LifeKind::Component;
  Track(r->target, handle);
  return handle;
}

SequenceHandle TweenManager::CreateSequence() {
  TweenRecord* r = nullptr;
  const TweenHandle handle = Create(r);
  r->isSequence = true;
  r->ease = Ease::Linear;  // a sequence's own time runs straight; its tweens ease themselves
  return SequenceHandle(handle);
}

void TweenManager::AddToSequence(TweenRecord& s, double start, const TweenHandle& child,
                                 TweenCallback callback) {
  if (s.started || s.time >= 0.0) {
    Log::Warning("Tween: a sequence cannot be changed once it has started playing");
    return;
  }
  start = std::max(start, 0.0);
  SequenceElement element;
  element.start = start;
  double end = start;
  if (child.index() != 0) {
    TweenRecord* c = TweenPool::Resolve(child);
    if (!c || c == &s) return;
    if (c->inSequence || c->manager != this || c->time >= 0.0) {
      Log::Warning("Tween: only a new tween of the same scene, in no other sequence, can join a sequence");
      return;
    }
    if (c->loops < 0) {
      Log::Warning("Tween: a tween with infinite loops plays once inside a sequence");
      c->loops = 1;
    }
    c->inSequence = true;
    _activeStale = true;
    element.child = child;
    end = start + TotalDuration(*c);
  } else {
    element.callback = std::move(callback);
  }
  auto at = std::upper_bound(s.elements.begin(), s.elements.end(), start,
                             [](double t, const SequenceElement& e) { return t < e.start; });
  s.elements.insert(at, std::move(element));
  s.lastStart = start;
  s.sequenceDuration = std::max(s.sequenceDuration, end);
  s.duration = static_cast<float>(s.sequenceDuration);
}

// ---- the frame -------------------------------------------------------------------------------

void TweenManager::RunStage(FrameStage stage) {
  if (stage == FrameStage::Tweens) Advance();
}

void TweenManager::Advance() {
  const int frame = Time::FrameCount();
  const double scaled = Time::DeltaTime();
  const double unscaled = Time::UnscaledDeltaTime();
  ++_advanceDepth;
  // Callbacks may append to _active (and reallocate it): walk by index, up to the count at the
  // start, re-reading each handle. Tweens created during the walk start next frame.
  const size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenHandle handle = _active[i];
    TweenRecord* r = TweenPool::Resolve(handle);
    if (!r || r->inSequence || r->paused || r->createdFrame == frame) continue;
    if (Plain(*r)) {
      // What the general path below does for such a tween, with its target looked up once.
      auto* target = static_cast<Transform*>(Object::Resolve(r->target));
      if (!target || target->IsDestroyRequested() || !IsAlive(r->link, r->linkKind)) {
        Kill(*r, false, true);
        continue;
      }
      r->elapsed += r->unscaled ? unscaled : scaled;
      const double total = TotalDuration(*r);
      const bool done = r->elapsed + kEpsilon >= total;
      const double time = done ? total : r->elapsed;
      r->time = time;
      const double local = time - std::max(r->delay, 0.0f);
      const Vec3 value(Mix(r->from, r->to, EasedProgress(*r, local < -kEpsilon ? 0.0 : local)));
      if (r->property == TweenProperty::Position) {
        target->SetPosition(value);
      } else if (r->property == TweenProperty::LocalPosition) {
        target->SetLocalPosition(value);
      } else {
        target->SetLocalScale(value);
      }
      if (done) Complete(*r, handle);
      continue;
    }
    if (!TargetsAlive(*r)) {
      Kill(*r, false, true);
      continue;
    }
    r->elapsed += r->unscaled ? unscaled : scaled;
    const double total = TotalDuration(*r);
    const bool done = r->elapsed + kEpsilon >= total;
    Goto(*r, done ? total : r->elapsed, true);
    if (done) Complete(*r, handle);
  }
  --_advanceDepth;
  // Compact: keep live top-level records, in order. Only needed when one ended or joined a
  // sequence since the last compaction; steady tweening skips the walk.
  if (_activeStale) {
    _activeStale = false;
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
      const TweenRecord* r = TweenPool::Resolve(_active[i]);
      if (r && !r->inSequence) _active[kept++] = _active[i];
    }
    _active.resize(kept);
  }
  ReleaseDead();
}

void TweenManager::Complete(TweenRecord& r, const TweenHandle& handle) {
  if (!TweenPool::Resolve(handle)) return;
  if (r.onComplete) {
    r.completing = true;
    r.onComplete();
    r.completing = false;
  }
  if (TweenPool::Resolve(handle)) Finish(r);
}

void TweenManager::ReleaseDead() {
  if (_advanceDepth > 0) return;
  // Swap out first: releasing drops callbacks whose destructors might, in principle, kill more.
  for (size_t i = 0; i < _dead.size(); ++i) TweenPool::Release(_dead[i]);
  _dead.clear();
}

// ---- playing ---------------------------------------------------------------------------------

double TweenManager::CycleDuration(const TweenRecord& r) {
  return r.isSequence ? r.sequenceDuration : static_cast<double>(std::max(r.duration, 0.0f));
}

double TweenManager::TotalDuration(const TweenRecord& r) {
  if (r.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(std::max(r.delay, 0.0f)) + CycleDuration(r) * std::max(r.loops, 1);
}

bool TweenManager::TargetsAlive(const TweenRecord& r) {
  return IsAlive(r.target, r.targetKind) && IsAlive(r.link, r.linkKind);
}

void TweenManager::Goto(TweenRecord& r, double time, bool fire) {
  time = std::min(time, TotalDuration(r));
  r.time = time;
  const uint32_t generation = r.generation;
  const bool applied = r.isSequence ? ApplySequence(r, time, fire) : ApplyTweener(r, time);
  if (applied && fire && r.hasOnUpdate && r.alive && r.generation == generation) r.onUpdate();
}

void TweenManager::CaptureStart(TweenRecord& r) {
  r.started = true;
  switch (r.property) {
    case TweenProperty::Position:
      r.from = Vec4(TargetTransform(r)->position(), 0.0f);
      break;
    case TweenProperty::LocalPosition:
      r.from = Vec4(TargetTransform(r)->localPosition(), 0.0f);
      break;
    case TweenProperty::Rotation:
      r.from = FromQuat(TargetTransform(r)->rotation());
      break;
    case TweenProperty::LocalRotation:
      r.from = FromQuat(TargetTransform(r)->localRotation());
      break;
    case TweenProperty::LocalScale:
      r.from = Vec4(TargetTransform(r)->localScale(), 0.0f);
      break;
    case TweenProperty::Custom:
    case TweenProperty::CustomAlpha:
      r.from = r.getter();
      break;
    case TweenProperty::None:
      break;  // Value tweens carry their own start
  }
}

void TweenManager::Write(TweenRecord& r, float eased) {
  switch (r.property) {
    case TweenProperty::Position:
      TargetTransform(r)->SetPosition(Vec3(Mix(r.from, r.to, eased)));
      break;
    case TweenProperty::LocalPosition:
      TargetTransform(r)->SetLocalPosition(Vec3(Mix(r.from, r.to, eased)));
      break;
    case TweenProperty::Rotation:
      TargetTransform(r)->SetRotation(MixRotation(r.from, r.to, eased));
      break;
    case TweenProperty::LocalRotation:
      TargetTransform(r)->SetLocalRotation(MixRotation(r.from, r.to, eased));
      break;
    case TweenProperty::LocalScale:
      TargetTransform(r)->SetLocalScale(Vec3(Mix(r.from, r.to, eased)));
      break;
    case TweenProperty::Custom:
      r.setter(Mix(r.from, r.to, eased));
      break;
    case TweenProperty::CustomAlpha: {
      Vec4 colour = r.getter();
      colour.w = Mix(r.from, r.to, eased).w;
      r.setter(colour);
      break;
    }
    case TweenProperty::None:
      if (r.setter) r.setter(Mix(r.from, r.to, eased));
      break;
  }
}

bool TweenManager::ApplyTweener(TweenRecord& r, double time) {
  double local = time - std::max(r.delay, 0.0f);
  if (local < -kEpsilon) {
    if (!r.started) return false;  // still waiting out the delay
    local = 0.0;                   // a sequence rewinding past this tween's start
  }
  if (!r.started) CaptureStart(r);
  Write(r, EasedProgress(r, local));
  return true;
}

bool TweenManager::ApplySequence(TweenRecord& s, double time, bool fire) {
  double local = time - std::max(s.delay, 0.0f);
  if (local < -kEpsilon && !s.started) return false;
  s.started = true;
  const double d = s.sequenceDuration;
  const Playhead p = Locate(s, d, std::max(local, 0.0));
  const uint32_t generation = s.generation;
  auto gone = [&] { return !s.alive || s.generation != generation; };
  // Finish the cycles passed over, then move within the one reached.
  while (s.cycle < p.cycle) {
    Sweep(s, Backward(s, s.cycle) ? 0.0 : d, fire);
    if (gone()) return false;
    ++s.cycle;
    if (s.loopType == LoopType::Restart) {
      Sweep(s, -1.0, false);  // rewind every element to its start, silently
      if (gone()) return false;
    }
  }
  while (s.cycle > p.cycle) {  // an enclosing sequence playing backwards
    Sweep(s, Backward(s, s.cycle) ? d : -1.0, fire);
    if (gone()) return false;
    --s.cycle;
    if (s.loopType == LoopType::Restart) {
      Sweep(s, d, false);
      if (gone()) return false;
    }
  }
  Sweep(s, Backward(s, p.cycle) ? d - p.within : p.within, fire);
  return !gone();
}

void TweenManager::Sweep(TweenRecord& s, double to, bool fire) {
  const double from = s.cursor;
  const uint32_t generation = s.generation;
  // Elements are never added once a sequence plays, so indices stay valid through callbacks.
  const size_t count = s.elements.size();
  const bool forward = to >= from;
  for (size_t k = 0; k < count; ++k) {
    const size_t i = forward ? k : count - 1 - k;
    const SequenceElement& e = s.elements[i];
    if (e.child.index() == 0) {
      const bool passed = forward ? (e.start > from && e.start <= to) : (e.start >= to && e.start < from);
      if (!passed || !fire || !e.callback) continue;
      // The playhead moves first, so a callback that completes this sequence does not fire again.
      s.cursor = e.start;
      e.callback();
      if (!s.alive || s.generation != generation) return;
      continue;
    }
    TweenRecord* c = TweenPool::Resolve(e.child);
    if (!c) continue;
    if (!TargetsAlive(*c)) {
      Kill(*c, false, true);
      continue;
    }
    const double childTotal = TotalDuration(*c);
    const double childTime = std::clamp(to - e.start, -1.0, childTotal);
    if (childTime < 0.0 && !c->started) continue;
    if (childTime == c->time) continue;  // nothing changes for it
    const bool wasDone = c->time + kEpsilon >= childTotal;
    Goto(*c, childTime, fire);
    if (!s.alive || s.generation != generation) return;
    if (fire && forward && !wasDone && childTime + kEpsilon >= childTotal && TweenPool::Resolve(e.child) &&
        c->onComplete) {
      c->onComplete();
      if (!s.alive || s.generation != generation) return;
    }
  }
  s.cursor = to;
}

// ---- ending ----------------------------------------------------------------------------------

void TweenManager::MarkDead(TweenRecord& r) {
  _activeStale = true;
  r.alive = false;
  ++r.generation;
  --_liveCount;
  _dead.push_back(r.index);
}

void TweenManager::KillChildren(TweenRecord& s) {
  for (size_t i = 0; i < s.elements.size(); ++i) {
    TweenRecord* c = TweenPool::Resolve(s.elements[i].child);
    if (!c) continue;
    MarkDead(*c);
    KillChildren(*c);
  }
}

void TweenManager::Finish(TweenRecord& r) {
  MarkDead(r);
  KillChildren(r);
  if (r.onKill) r.onKill();
}

void TweenManager::Kill(TweenRecord& r, bool complete, bool silent) {
  if (!r.alive) return;
  const uint32_t generation = r.generation;
  auto gone = [&] { return !r.alive || r.generation != generation; };
  if (silent || !TargetsAlive(r)) {
    MarkDead(r);
    KillChildren(r);
    return;
  }
  if (complete && !r.completing) {
    if (r.loops < 0) {
      // Infinite loops end at the next forward end of a cycle, where the value is the end value.
      const double cycleSeconds = CycleDuration(r);
      const double local = std::max(r.time - std::max(r.delay, 0.0f), 0.0);
      int64_t cycle = cycleSeconds > 0.0 ? static_cast<int64_t>(std::floor(local / cycleSeconds)) : 0;
      if (Backward(r, cycle)) ++cycle;
      r.loops = static_cast<int>(std::min<int64_t>(cycle + 1, std::numeric_limits<int>::max()));
    }
    ++_advanceDepth;
    Goto(r, TotalDuration(r), true);
    if (!gone() && r.onComplete) {
      r.completing = true;
      r.onComplete();
      r.completing = false;
    }
    --_advanceDepth;
    if (gone()) return;
  }
  MarkDead(r);
  KillChildren(r);
  if (r.onKill) r.onKill();
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
  const ObjectHandle handle = target.Handle();
  if (handle.index >= _byObject.size()) return 0;
  int killed = 0;
  // Completing runs callbacks that may start tweens on the same target and grow this very list:
  // walk it by index and copy each entry out.
  for (size_t i = 0; i < _byObject[handle.index].size(); ++i) {
    const TweenHandle tween = _byObject[handle.index][i];
    TweenRecord* r = TweenPool::Resolve(tween);
    if (!r || r->target != handle) continue;
    Kill(*r, complete, false);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  for (uint32_t i = 1; i < TweenPool::SlotCount(); ++i) {
    TweenRecord& r = TweenPool::At(i);
    if (r.manager != this || !r.alive || r.inSequence) continue;
    Kill(r, complete, false);
    ++killed;
  }
  return killed;
}

void TweenManager::Track(ObjectHandle object, const TweenHandle& tween) {
  if (object.index == 0) return;
  if (object.index >= _byObject.size()) _byObject.resize(object.index + 1);
  std::vector<TweenHandle>& list = _byObject[object.index];
  if (list.capacity() == 0 && !_spareLists.empty()) {
    // A slot never tweened before takes the buffer a gone object left.
    list = std::move(_spareLists.back());
    _spareLists.pop_back();
  }
  if (list.size() == list.capacity()) {
    // Drop ended tweens before growing: an object tweened again and again keeps a short list.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const TweenHandle& h) { return TweenPool::Resolve(h) == nullptr; }),
               list.end());
  }
  list.push_back(tween);
}

void TweenManager::KillLinkedTo(ObjectHandle object) {
  if (object.index == 0 || object.index >= _byObject.size()) return;
  std::vector<TweenHandle>& list = _byObject[object.index];
  // Silent kills run no callbacks, so nothing adds to the list while it is walked.
  for (size_t i = 0; i < list.size(); ++i) {
    TweenRecord* r = TweenPool::Resolve(list[i]);
    if (r && (r->target == object || r->link == object)) Kill(*r, false, true);
  }
  list.clear();  // the object is gone: whatever else is filed under its slot has ended already
  // Its buffer goes to the next slot that needs one; the slot itself may never be tweened again.
  if (list.capacity() > 0) _spareLists.push_back(std::move(list));
}

void TweenManager::OnComponentDestroyed(Component& component) {
  if (_liveCount == 0) return;
  KillLinkedTo(component.Handle());
  // The transform goes only with its object: tweens linked to the object go with it.
  if (&component == &component.transform()) KillLinkedTo(component.gameObject().Handle());
}

}  // namespace engine
