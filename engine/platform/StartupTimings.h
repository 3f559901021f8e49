#pragma once
// What the first frame waits for, piece by piece: each step of the start-up marks its end, and
// with CHARGELOT_LOG=debug each mark is logged with its own time and the time since the process
// started ("start-up: shaders compiled 41.2 ms (at 96.0 ms)"). After the first frame is presented
// nothing more is marked, so the frame loop pays one flag test. Safe from any thread.

#include <string_view>

namespace engine {

class StartupTimings {
 public:
  /// Ends the step `what` (the time since the previous mark is its cost). A no-op once the
  /// first frame is presented.
  static void Mark(std::string_view what);
  /// Logs `what` as a step of its own that began at `startedAt` (SinceStart() then), for work
  /// on another thread beside the marked steps; the steps between marks are left as they are.
  static void Took(std::string_view what, double startedAt);
  /// Marks the first frame presented and ends the record. When the launcher set
  /// CHARGELOT_LAUNCH_NS (CLOCK_REALTIME in nanoseconds just before it started the process, as
  /// tools/bench/first-frame does), also logs the time from the launch, so the figure counts what
  /// happens before main too (the dynamic linker, static initialisers).
  static void FirstFramePresented();
  /// Milliseconds since the process started (since this file's static initialiser ran).
  static double SinceStart();
  /// True until the first frame is presented.
  static bool Recording();
};

}  // namespace engine
