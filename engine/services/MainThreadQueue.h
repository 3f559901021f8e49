#pragma once
// Work handed from other threads (the HTTP worker) to the game's main thread. Nothing posted here
// runs until the main thread calls Pump(); the frame loop does so at the start of every frame,
// through MainThreadPump (a scene system at FrameStage::Input), so results appear between frames,
// before any Start or Update of the frame sees them.

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  /// Queues `work` for the main thread. Safe from any thread; never runs `work` itself.
  static void Post(std::function<void()> work);
  /// Runs, on the calling (main) thread and in posting order, all work posted before this call.
  /// Work posted while pumping waits for the next pump. Returns how many items ran.
  static size_t Pump();
  /// Items waiting for the next pump (tests poll this to know a worker has finished).
  static size_t PendingCount();
};

}  // namespace engine
