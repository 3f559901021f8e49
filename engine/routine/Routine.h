#pragma once
// A timed routine: a coroutine that a component runs across frames.
//
//   Routine Car::Charge() {
//     Guard g;                             // destroyed whenever the routine ends or is stopped
//     co_await WaitForSeconds{4.0f};
//     co_await WaitUntil{[this] { return socketEmpty; }};
//     co_await FadeOut();                  // another Routine, run as a nested step
//   }
//   RoutineHandle h = StartCoroutine(Charge());
//
// The contract, frame by frame (frame N is the frame in which the wait begins; the frame steps
// are those of Scene::RunFrame: 5 = routines after Update, 9 = end of frame, 10 = destruction):
// - StartCoroutine runs the first step, up to the first co_await, before it returns.
// - Every wait except WaitForEndOfFrame is first looked at in step 5 of frame N + 1, so a routine
//   never resumes twice in one routine step, even when it is started during that step.
// - WaitForSeconds{s}: resumes in step 5 of the first frame after N for which the scaled frame
//   times of frames N + 1 ... M add up to s (summed in double, 1e-5 s tolerance: 0.5 s at 1/60 s
//   frames is exactly the 30th frame after N). WaitForSecondsRealtime{s} is the same in real
//   time. A wait of 0 or less resumes next frame.
// - WaitUntil{pred}: pred is called in step 5 of every frame from N + 1 on until it returns true;
//   the routine resumes right after that call.
// - NextFrame{}: step 5 of frame N + 1. WaitForEndOfFrame{}: step 9 of frame N when begun before
//   step 9 of that frame, else step 9 of the next frame.
// - Routines due in the same step resume in the order in which they began waiting.
// - co_await of another Routine runs that routine's first step at once, inside the awaiting
//   one, and continues the awaiting routine in the same step in which the inner one ends.
// - A routine ends when its body returns, on StopCoroutine/StopAllCoroutines, or when its
//   component is destroyed. From the moment the component is asked to be destroyed the routine
//   is not resumed again; at the end of that frame its frame is destroyed (locals' destructors
//   run). Stopping a routine that is waiting destroys its frame at once. A routine that is
//   executing (it stops itself, or a routine it started stops it) runs on to its next co_await
//   and is destroyed there; nothing after that point runs.
// - Deactivating the object or disabling the component neither stops nor pauses its routines:
//   only destruction and the Stop calls end them. StartCoroutine refuses a template, an inactive
//   object and a component being destroyed (logged, empty handle, the body never runs).
// - The game does not use exceptions: one that escapes a routine is logged and std::terminate
//   is called.
// - Parameters are copied into the routine's frame; take them by value (a reference parameter
//   would outlive its argument). A routine owns its frame, which is taken when the routine
//   function is called from a free list of frames of its size (rounded up to 64 bytes): a frame
//   freed by an ended routine is reused by the next one of that size, so routines started again
//   and again allocate nothing once the first have ended. Waiting allocates nothing.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/routine/Coroutine.h"
#include "engine/routine/Waits.h"
#include "engine/routine/RoutineHandle.h"  // what StartCoroutine returns

namespace engine {

/// What a suspended routine waits for; filled in by the promise, read by RoutineScheduler.
struct RoutineWait {
  enum class Kind : uint8_t { NextFrame, ScaledSeconds, RealSeconds, Condition, EndOfFrame };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;                        // ScaledSeconds / RealSeconds
  bool (*condition)(void* context) = nullptr;  // Condition: called with `context`
  void* context = nullptr;                     // the WaitUntil, alive in the routine's frame
};

/// The return type of a routine function. Move-only; owns its coroutine frame until it is
/// started (StartCoroutine) or awaited by another routine. Destroying a Routine that never
/// started frees its frame without running any of its body.
class Routine {
 public:
  class promise_type;  // the name the compiler looks for
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// False for a default-constructed or moved-from Routine.
  bool IsValid() const { return static_cast<bool>(_handle); }
  /// Hands the frame over to the caller (the scheduler), leaving this Routine empty.
  Handle ReleaseFrame() { return std::exchange(_handle, nullptr); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle _handle = nullptr;
};

class Routine::promise_type {
 public:
  /// Suspends the routine on a wait registered with the scheduler of `slot`.
  struct WaitAwaiter {
    uint32_t slot = 0;
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> routine) const noexcept;
    void await_resume() const noexcept {}
  };
  /// Runs an inner routine as a step of this one; owns the inner frame until the await ends.
  /// The outer routine suspends and the scheduler resumes the inner one next, in the same step.
  struct NestedAwaiter {
    Routine inner;
    uint32_t slot = 0;
    bool await_ready() const noexcept { return !inner.IsValid(); }
    void await_suspend(coro::coroutine_handle<> outer) noexcept;
    void await_resume() const noexcept {}
  };
  /// At the end of the body: the scheduler continues the awaiting routine, if any, in the same
  /// step.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle self) const noexcept;
    void await_resume() const noexcept {}
  };

  /// Coroutine frames come from, and go back to, the free list of their size class.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  [[noreturn]] void unhandled_exception() const noexcept;

  // Only these can be awaited in a routine: anything else is a compile error, so that no
  // routine can suspend on something the scheduler would never resume.
  WaitAwaiter await_transform(const WaitForSeconds& w) const noexcept;
  WaitAwaiter await_transform(const WaitForSecondsRealtime& w) const noexcept;
  WaitAwaiter await_transform(const WaitForEndOfFrame&) const noexcept;
  WaitAwaiter await_transform(const NextFrame&) const noexcept;
  template <class F>
  WaitAwaiter await_transform(WaitUntil<F>& w) const noexcept {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.condition = [](void* context) -> bool {
      return static_cast<bool>(static_cast<WaitUntil<F>*>(context)->predicate());
    };
    wait.context = &w;
    return WaitAwaiter{slot, wait};
  }
  // The temporary of `co_await WaitUntil{...}` lives until the routine has resumed.
  template <class F>
  WaitAwaiter await_transform(WaitUntil<F>&& w) const noexcept {
    return await_transform(w);
  }
  NestedAwaiter await_transform(Routine&& inner) const noexcept {
    return NestedAwaiter{std::move(inner), slot};
  }

  /// The scheduler slot of the routine this frame belongs to (an inner routine shares it).
  uint32_t slot = 0;
  /// The routine awaiting this one, resumed when this one ends; empty for a started routine.
  coro::coroutine_handle<> continuation = nullptr;
};

}  // namespace engine
