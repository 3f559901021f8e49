#pragma once
// What a timed routine can wait for: `co_await WaitForSeconds{2.0f};`. Each is a small value
// that the routine's promise turns into a wait on the scene's RoutineScheduler (see Routine.h
// for exactly when each one resumes).

#include <utility>

namespace engine {

/// Resumes once this many seconds of scaled game time have passed (follows Time::TimeScale).
struct WaitForSeconds {
  float seconds = 0.0f;
};

/// Resumes once this many seconds of real time have passed (ignores the time scale).
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};

/// Resumes in the first frame, from the next one on, in which `predicate()` returns true. The
/// predicate is called once per frame in the routine step; it lives inside the routine's frame,
/// so a lambda may capture what the routine can reach.
template <class F>
struct WaitUntil {
  explicit WaitUntil(F condition) : predicate(std::move(condition)) {}
  F predicate;
};
// Written out because aggregate deduction is missing from the browser build's compiler.
template <class F>
WaitUntil(F) -> WaitUntil<F>;

/// Resumes at the end of the current frame, after LateUpdate and drawing, before destruction.
struct WaitForEndOfFrame {};

/// Resumes in the routine step of the next frame.
struct NextFrame {};

}  // namespace engine
