#pragma once
// The frame loop as one call, shared by every backend (window, browser, headless).

#include <cstdint>

namespace engine {

class Scene;

struct FrameLoopOptions {
  int frames = 600;                  // frames to run; <= 0 runs until stopped
  float frameSeconds = 1.0f / 60.0f;  // fixed real time per frame
  uint64_t seed = 1;                 // seed of engine::Random for the run
};

class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene) : _scene(scene) {}

  /// Runs one whole frame of `unscaledSeconds` real time (input, starts, physics, updates,
  /// routines, tweens, late updates, drawing, end of frame, destruction).
  void RunFrame(float unscaledSeconds);
  /// Frames run so far by this loop.
  int framesRun() const { return _framesRun; }

 private:
  Scene& _scene;
  int _framesRun = 0;
};

}  // namespace engine
