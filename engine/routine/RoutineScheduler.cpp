#include "engine/routine/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A wait is due once its time has passed within this much: frame times are floats, and 30
// frames of 1/60 s must count as 0.5 s whichever way the float sum rounds.
constexpr double kTimeEpsilon = 1e-5;

struct Slot {
  RoutineScheduler* scheduler = nullptr;  // null while the slot is free
  uint32_t generation = 1;
  ObjectHandle owner;
  coro::coroutine_handle<> root = nullptr;         // the started routine's frame, owned here
  coro::coroutine_handle<> resumePoint = nullptr;  // innermost frame, suspended on `wait`
  coro::coroutine_handle<> next = nullptr;         // frame to run next in this step (ContinueWith)
  RoutineWait wait;
  double waitOrigin = 0.0;  // the clock of the wait's kind when it began, seconds
  uint64_t waitFrame = 0;   // the scheduler's frame in which it began
  bool waiting = false;
  bool executing = false;      // on the call stack: resumed, or running its predicate
  bool stopRequested = false;  // end at the next suspension
};

// One table for the process, like the object registry, so that a RoutineHandle is two numbers
// and IsRunning needs no scene. All game code runs on the main thread.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::vector<uint32_t> free;
  std::vector<uint32_t> perOwner;  // routines per owner object index: skips owners with none
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

bool InUse(uint32_t index, uint32_t generation) {
  const SlotTable& t = Table();
  return index != 0 && index < t.slots.size() && t.slots[index].scheduler != nullptr &&
         t.slots[index].generation == generation;
}

}  // namespace

RoutineScheduler::RoutineScheduler(Scene& scene) {
  (void)scene;
}

RoutineScheduler::~RoutineScheduler() {
  // Index loop and fresh lookups: a destructor of a routine's local may start another routine.
  for (uint32_t i = 1; i < Table().slots.size(); ++i)
    if (Table().slots[i].scheduler == this) Release(i);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
  if (!routine.IsValid()) {
    Log::Error("StartCoroutine on " + owner.name() +
               ": the routine is empty (moved from or already started)");
    return {};
  }
  const GameObject& go = owner.gameObject();
  if (go.IsTemplate()) {
    Log::Error("StartCoroutine on " + owner.name() + ": a template never runs routines");
    return {};
  }
  if (!go.activeInHierarchy()) {
    Log::Error("StartCoroutine on " + owner.name() + ": the object is inactive");
    return {};
  }
  if (owner.IsDestroyRequested()) {
    Log::Warning("StartCoroutine on " + owner.name() + ": ignored, the component is being destroyed");
    return {};
  }

  SlotTable& t = Table();
  uint32_t index = 0;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  const Routine::Handle frame = routine.ReleaseFrame();
  frame.promise().slot = index;
  Slot& s = t.slots[index];
  s.scheduler = this;
  s.owner = owner.Handle();
  s.root = frame;
  s.resumePoint = frame;
  if (t.perOwner.size() <= s.owner.index) t.perOwner.resize(s.owner.index + 1, 0);
  ++t.perOwner[s.owner.index];
  ++_runningCount;
  const RoutineHandle handle{index, s.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Stop(const Component& owner, const RoutineHandle& handle) {
  if (!InUse(handle.index, handle.generation)) return;
  if (Table().slots[handle.index].owner != owner.Handle()) {
    Log::Warning("StopCoroutine on " + owner.name() +
                 ": the routine belongs to another component; not stopped");
    return;
  }
  StopSlot(handle.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
  StopAllOwnedBy(owner.Handle());
}

void RoutineScheduler::StopAllOwnedBy(ObjectHandle owner) {
  const SlotTable& t = Table();
  if (owner.index >= t.perOwner.size() || t.perOwner[owner.index] == 0) return;
  for (uint32_t i = 1; i < Table().slots.size(); ++i) {
    const Slot& s = Table().slots[i];
    if (s.scheduler == this && s.owner == owner && !s.stopRequested) StopSlot(i);
  }
}

void RoutineScheduler::StopSlot(uint32_t index) {
  Slot& s = Table().slots[index];
  // Never destroy a frame that is on the call stack: it ends at its next suspension instead.
  if (s.executing) {
    s.stopRequested = true;
    return;
  }
  Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
  SlotTable& t = Table();
  Slot& s = t.slots[index];
  coro::coroutine_handle<> root = s.root;  // not const: the browser build's handle has non-const destroy()
  --t.perOwner[s.owner.index];
  --_runningCount;
  const uint32_t nextGeneration = s.generation + 1;
  s = Slot{};
  s.generation = nextGeneration;
  t.free.push_back(index);
  // Last, with the slot already free: the locals' destructors may start or stop routines.
  root.destroy();
}

void RoutineScheduler::Resume(uint32_t index) {
  Slot& before = Table().slots[index];
  before.executing = true;
  before.waiting = false;
  before.next = before.resumePoint;
  // One frame after the other until the routine waits or ends: an inner routine that starts or
  // ends names the next frame (ContinueWith) and suspends back to here. Fresh lookups each time:
  // the routine may have started others, and the table can have moved.
  for (coro::coroutine_handle<> frame = before.next; frame; frame = Table().slots[index].next) {
    Table().slots[index].next = nullptr;
    frame.resume();
  }
  Slot& after = Table().slots[index];
  after.executing = false;
  if (after.stopRequested || after.root.done()) Release(index);
}

void RoutineScheduler::ContinueWith(uint32_t slot, coro::coroutine_handle<> frame) {
  Table().slots[slot].next = frame;
}

void RoutineScheduler::Suspend(uint32_t slot, coro::coroutine_handle<> resumePoint, const RoutineWait& wait) {
  Slot& s = Table().slots[slot];
  s.resumePoint = resumePoint;
  if (s.stopRequested) return;  // destroyed as soon as it is back in Resume
  RoutineScheduler& self = *s.scheduler;
  s.wait = wait;
  s.waiting = true;
  s.waitFrame = self._frame;
  s.waitOrigin = wait.kind == RoutineWait::Kind::RealSeconds ? self._realClock : self._scaledClock;
  const Entry entry{slot, s.generation};
  if (wait.kind == RoutineWait::Kind::EndOfFrame)
    self._endOfFrame.push_back(entry);
  else
    self._waiting.push_back(entry);
}

bool RoutineScheduler::IsStopRequested(uint32_t slot) {
  return Table().slots[slot].stopRequested;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) {
  return InUse(handle.index, handle.generation) && !Table().slots[handle.index].stopRequested;
}

bool RoutineHandle::IsRunning() const {
  return RoutineScheduler::IsRunning(*this);
}

void RoutineScheduler::RunStage(FrameStage stage) {
  switch (stage) {
    case FrameStage::Input:
      ++_frame;
      _scaledClock += static_cast<double>(Time::DeltaTime());
      _realClock += static_cast<double>(Time::UnscaledDeltaTime());
      break;
    case FrameStage::Routines:
      RunWaits(_waiting, _waitingProcessed, false);
      break;
    case FrameStage::EndOfFrame:
      RunWaits(_endOfFrame, _endOfFrameProcessed, true);
      break;
    default:
      break;
  }
}

void RoutineScheduler::RunWaits(std::vector<Entry>& waiting, std::vector<Entry>& processing,
                                bool endOfFrame) {
  processing.swap(waiting);
  for (size_t i = 0; i < processing.size(); ++i) {
    const Entry e = processing[i];
    if (!InUse(e.index, e.generation) || !Table().slots[e.index].waiting) continue;  // stopped meanwhile
    const Object* owner = Object::Resolve(Table().slots[e.index].owner);
    const bool ownerGoing = owner == nullptr || static_cast<const Component*>(owner)->IsDestroyRequested();
    // A routine whose owner is going is held until OnComponentDestroyed kills it.
    if (ownerGoing || (!endOfFrame && !IsDue(e.index))) {
      if (InUse(e.index, e.generation)) waiting.push_back(e);
      continue;
    }
    Resume(e.index);
  }
  processing.clear();
}

bool RoutineScheduler::IsDue(uint32_t index) {
  Slot& s = Table().slots[index];
  if (s.waitFrame >= _frame) return false;  // begun in this frame: first looked at next frame
  switch (s.wait.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      return (_scaledClock - s.waitOrigin) + kTimeEpsilon >= s.wait.seconds;
    case RoutineWait::Kind::RealSeconds:
      return (_realClock - s.waitOrigin) + kTimeEpsilon >= s.wait.seconds;
    case RoutineWait::Kind::Condition: {
      // The predicate lives in the routine's frame: mark it executing so that a stop from
      // inside the predicate cannot destroy the frame under it.
      s.executing = true;
      const bool due = s.wait.condition(s.wait.context);
      Slot& after = Table().slots[index];
      after.executing = false;
      if (after.stopRequested) {
        Release(index);
        return false;
      }
      return due;
    }
    default:
      return true;
  }
}

void RoutineScheduler::OnComponentDestroyed(Component& component) {
  StopAllOwnedBy(component.Handle());
}

// Component's routine operations are declared in engine/core and live here, with the scheduler.

RoutineHandle Component::StartCoroutine(Routine&& routine) {
  return scene().System<RoutineScheduler>().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (RoutineScheduler* s = scene().FindSystem<RoutineScheduler>()) s->Stop(*this, handle);
}

void Component::StopAllCoroutines() {
  if (RoutineScheduler* s = scene().FindSystem<RoutineScheduler>()) s->StopAll(*this);
}

}  // namespace engine
