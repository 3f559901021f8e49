/*
 * Hands the scene to the attached renderer once per Draw stage.
 */
#include "engine/render/gl/GlDrawSystem.h"

#include "engine/core/Screen.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

void GlDrawSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Draw || !renderer) return;
  renderer->Render(_scene, Screen::Width(), Screen::Height());
  // Reached only after a Render call, so headless runs stay at 0.
  ++_framesDrawn;
}

}  // namespace engine
