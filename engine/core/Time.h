#pragma once
// Frame time of the running game. The frame loop advances it once per frame; everything else reads.

namespace engine {

namespace detail {
/// The frame clock, read inline by the accessors below (every component's Update reads it).
struct Clock {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double seconds = 0.0;
  double unscaledSeconds = 0.0;
  int frameCount = 0;
  float timeScale = 1.0f;
  int targetFrameRate = -1;
  float maximumDeltaTime = 1.0f / 3.0f;
};
extern Clock g_clock;
}  // namespace detail

class Time {
 public:
  /// Scaled seconds of this frame (unscaled delta times the time scale).
  static float DeltaTime() { return detail::g_clock.deltaTime; }
  /// Real seconds of this frame, after the cap, independent of the time scale.
  static float UnscaledDeltaTime() { return detail::g_clock.unscaledDeltaTime; }
  /// Scaled seconds since the scene started.
  static double Seconds() { return detail::g_clock.seconds; }
  /// Real seconds since the scene started.
  static double UnscaledSeconds() { return detail::g_clock.unscaledSeconds; }
  /// Frames started so far; 1 during the first frame.
  static int FrameCount() { return detail::g_clock.frameCount; }

  /// Global time scale (1 = real time, 0 = paused). Negative values are taken as 0.
  static float TimeScale();
  static void SetTimeScale(float scale);
  /// Frames per second the windowed backend paces itself to (-1 = as fast as vsync allows).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Longest real time one frame may take (a hitch or a breakpoint never makes a huge step).
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  /// Starts a frame of `unscaledSeconds` real time (capped). Called by the frame loop only.
  static void BeginFrame(float unscaledSeconds);
  /// Back to time 0, frame 0, scale 1 (a new scene, a new test).
  static void Reset();
};

}  // namespace engine
