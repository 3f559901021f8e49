#pragma once
// The headless backend: no window, no GPU; the frame loop at a fixed step.

#include <functional>

#include "engine/platform/FrameLoop.h"

namespace engine {

/// The headless backend: steps a fixed frame time as fast as the machine allows. Same seed and
/// same inputs give the same run, bit for bit. `beforeFrame(frameIndex)` runs before each frame
/// (feeding input, checking expectations); returning false stops the run early. An exit asked for
/// (OrderlyExit: SIGTERM, SIGINT, SIGHUP) stops it before the next frame.
/// Returns the number of frames run.
int RunHeadless(Scene& scene, const FrameLoopOptions& options,
                const std::function<bool(int frameIndex)>& beforeFrame = {});

}  // namespace engine
