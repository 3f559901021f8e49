#pragma once
// Frame time of the running game. The frame loop advances it once per frame; everything else reads.

namespace engine {

class Time {
 public:
  /// Scaled seconds of this frame (unscaled delta times the time scale).
  static float DeltaTime();
  /// Real seconds of this frame, after the cap, independent of the time scale.
  static float UnscaledDeltaTime();
  /// Scaled seconds since the scene started.
  static double Seconds();
  /// Real seconds since the scene started.
  static double UnscaledSeconds();
  /// Frames started so far; 1 during the first frame.
  static int FrameCount();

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
