/*
 * Drives the frame loop at a fixed step until the frame count, an exit request or the callback
 * ends it.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/OrderlyExit.h"

namespace engine {

int RunHeadless(Scene& scene, const FrameLoopOptions& options, const std::function<bool(int)>& beforeFrame) {
  // Seeded before the first callback, so its random draws repeat too.
  Random::InitState(options.seed);
  FrameLoop loop(scene);
  for (int i = 0; options.frames <= 0 || i < options.frames; ++i) {
    if (OrderlyExit::Requested()) break;  // a signal: the caller ends the scene in order
    if (beforeFrame && !beforeFrame(i)) break;
    loop.RunFrame(options.frameSeconds);
  }
  return loop.framesRun();
}

}  // namespace engine
