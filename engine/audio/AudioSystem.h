#pragma once
// Advances the audio layer once a frame, at the end of the frame, with the frame's real time.
// Every scene has one from its creation.

#include "engine/core/Scene.h"

namespace engine {

class AudioSystem final : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene) { (void)scene; }
  void RunStage(FrameStage stage) override;
};

}  // namespace engine
