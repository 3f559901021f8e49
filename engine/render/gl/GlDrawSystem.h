#pragma once
// Puts a GlRenderer into a scene's frame: at FrameStage::Draw (after LateUpdate, before the
// end-of-frame routines and the destructions) it draws the scene into the bound framebuffer at
// the screen's size. The window backend installs it and clears `renderer` before the renderer
// goes away; without a renderer the stage does nothing (headless runs).

#include "engine/core/Scene.h"

namespace engine {

class GlRenderer;

class GlDrawSystem final : public SceneSystem {
 public:
  explicit GlDrawSystem(Scene& scene) : _scene(scene) {}
  /// The scene's draw system, made when missing.
  static GlDrawSystem& Install(Scene& scene) { return scene.System<GlDrawSystem>(); }

  /// Not owned; nullptr draws nothing.
  GlRenderer* renderer = nullptr;
  /// Frames drawn so far.
  int framesDrawn() const { return _framesDrawn; }

  void RunStage(FrameStage stage) override;

 private:
  Scene& _scene;
  int _framesDrawn = 0;
};

}  // namespace engine
