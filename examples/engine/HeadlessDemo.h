#pragma once
// A small scene that exercises the frame loop with no window and prints what it does.

#include "engine/platform/FrameLoop.h"

namespace chargelot {

/// Runs the demo scene for options.frames frames; returns the process exit status.
int RunHeadlessDemo(const engine::FrameLoopOptions& options);

}  // namespace chargelot
