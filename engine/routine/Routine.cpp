#include "engine/routine/Routine.h"

#include <exception>
#include <mutex>
#include <new>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define CHARGELOT_REUSE_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHARGELOT_REUSE_FRAMES 0
#endif
#endif
#ifndef CHARGELOT_REUSE_FRAMES
#define CHARGELOT_REUSE_FRAMES 1  // under AddressSanitizer every frame is its own block, so a use after the end is caught
#endif

// Frames up to kLargestReused bytes, in classes of kFrameStep bytes; a freed frame is a link in
// the list of its class. The blocks are kept for the process's life (reachable from here).
// Locked: a scene may be loaded, and its first routines started, on a worker thread.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kLargestReused = 4096;

struct FreeFrame {
  FreeFrame* next;
};

FreeFrame* g_freeFrames[kLargestReused / kFrameStep + 1] = {};
// Never destroyed: frames of static scenes may be freed after any static object.
std::mutex& FramesLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

std::size_t FrameClass(std::size_t size) {
  return (size + kFrameStep - 1) / kFrameStep;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (CHARGELOT_REUSE_FRAMES && c * kFrameStep <= kLargestReused) {
    const std::lock_guard<std::mutex> hold(FramesLock());
    if (FreeFrame* frame = g_freeFrames[c]) {
      g_freeFrames[c] = frame->next;
      return frame;
    }
    return ::operator new(c * kFrameStep);
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (CHARGELOT_REUSE_FRAMES && c * kFrameStep <= kLargestReused) {
    const std::lock_guard<std::mutex> hold(FramesLock());
    auto* link = static_cast<FreeFrame*>(frame);
    link->next = g_freeFrames[c];
    g_freeFrames[c] = link;
    return;
  }
  ::operator delete(frame);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, nullptr);
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

void Routine::promise_type::WaitAwaiter::await_suspend(coro::coroutine_handle<> routine) const noexcept {
  RoutineScheduler::Suspend(slot, routine, wait);
}

// Neither awaiter hands control straight to the next frame (symmetric transfer): that needs
// tail calls, which WebAssembly in older phone browsers lacks. Each names the frame to run next
// and suspends; RoutineScheduler::Resume runs it from its loop, so the stack never grows with
// the depth of nesting either.
void Routine::promise_type::NestedAwaiter::await_suspend(coro::coroutine_handle<> outer) noexcept {
  // A routine that was stopped during this step must not start anything more: it stays
  // suspended here and the scheduler destroys it as soon as control comes back.
  if (RoutineScheduler::IsStopRequested(slot)) return;
  promise_type& p = inner._handle.promise();
  p.slot = slot;
  p.continuation = outer;
  RoutineScheduler::ContinueWith(slot, inner._handle);
}

void Routine::promise_type::FinalAwaiter::await_suspend(Handle self) const noexcept {
  // A started routine has no continuation: control goes back to the scheduler, which sees done().
  const coro::coroutine_handle<> next = self.promise().continuation;
  if (next) RoutineScheduler::ContinueWith(self.promise().slot, next);
}

void Routine::promise_type::unhandled_exception() const noexcept {
  Log::Error("An exception escaped a timed routine; the game does not use exceptions. Terminating.");
  std::terminate();
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    const WaitForSeconds& w) const noexcept {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::ScaledSeconds;
  wait.seconds = static_cast<double>(w.seconds);
  return WaitAwaiter{slot, wait};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    const WaitForSecondsRealtime& w) const noexcept {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::RealSeconds;
  wait.seconds = static_cast<double>(w.seconds);
  return WaitAwaiter{slot, wait};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    const WaitForEndOfFrame&) const noexcept {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::EndOfFrame;
  return WaitAwaiter{slot, wait};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const NextFrame&) const noexcept {
  return WaitAwaiter{slot, RoutineWait{}};
}

}  // namespace engine
