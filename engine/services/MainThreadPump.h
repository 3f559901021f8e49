#pragma once
// The scene system that pumps MainThreadQueue at the start of each frame (FrameStage::Input).
// HttpClient::Get adds it to the active scene, so a routine that waits on a request always sees
// it finish; a frame loop may also add it up front with scene.System<MainThreadPump>().

#include "engine/core/Scene.h"

namespace engine {

class MainThreadPump : public SceneSystem {
 public:
  explicit MainThreadPump(Scene& scene) { (void)scene; }
  /// At FrameStage::Input: runs everything posted to MainThreadQueue since the last frame.
  void RunStage(FrameStage stage) override;
};

}  // namespace engine
