/*
 * Passes each frame to the scene, then counts it.
 */
#include "engine/platform/FrameLoop.h"

#include "engine/core/Scene.h"

namespace engine {

void FrameLoop::RunFrame(float unscaledSeconds) {
  _scene.RunFrame(unscaledSeconds);
  ++_framesRun;
}

}  // namespace engine
