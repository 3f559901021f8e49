#pragma once
// The scene's timed-routine runner: owns every started routine's frame, keeps the waiting lists
// and resumes routines in frame step 5 (FrameStage::Routines) and step 9 (EndOfFrame). Games
// reach it through Component::StartCoroutine; the timing contract is in Routine.h.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class RoutineScheduler final : public SceneSystem {
 public:
  explicit RoutineScheduler(Scene& scene);
  /// Destroys the frames of routines still running (their locals' destructors run).
  ~RoutineScheduler() override;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes over `routine` and runs its first step before returning. Refused (logged, empty
  /// handle) for an empty routine, a template, an inactive object or an owner being destroyed.
  RoutineHandle Start(Component& owner, Routine&& routine);
  /// Ends the routine if it is running and owned by `owner`; see Routine.h for a routine that is
  /// executing at the time.
  void Stop(const Component& owner, const RoutineHandle& handle);
  /// Ends every routine owned by `owner`.
  void StopAll(const Component& owner);
  /// Routines of this scheduler that have not ended.
  size_t RunningCount() const { return _runningCount; }

  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;

  /// Called by a routine's awaiter as the routine suspends in `slot` at `resumePoint`.
  static void Suspend(uint32_t slot, coro::coroutine_handle<> resumePoint, const RoutineWait& wait);
  /// Called by a routine's awaiter as it suspends: `frame` (an inner routine starting, or the
  /// outer one after an inner one ended) runs next, in the same step.
  static void ContinueWith(uint32_t slot, coro::coroutine_handle<> frame);
  /// True when the routine in `slot` must end at its next suspension.
  static bool IsStopRequested(uint32_t slot);
  static bool IsRunning(const RoutineHandle& handle);

 private:
  struct Entry {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  void RunWaits(std::vector<Entry>& waiting, std::vector<Entry>& processing, bool endOfFrame);
  bool IsDue(uint32_t index);
  void Resume(uint32_t index);
  void StopSlot(uint32_t index);
  void Release(uint32_t index);
  void StopAllOwnedBy(ObjectHandle owner);

  // Waits for step 5 and for step 9. Each pass swaps its list with an empty one first, so a
  // routine that begins a wait during the pass goes to the fresh list; both keep their capacity.
  std::vector<Entry> _waiting;
  std::vector<Entry> _waitingProcessed;
  std::vector<Entry> _endOfFrame;
  std::vector<Entry> _endOfFrameProcessed;
  uint64_t _frame = 0;        // frames begun since this scheduler was created
  double _scaledClock = 0.0;  // sum of scaled frame times since then, seconds
  double _realClock = 0.0;    // sum of unscaled frame times, seconds
  size_t _runningCount = 0;
};

}  // namespace engine
