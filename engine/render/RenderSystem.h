#pragma once
// The scene's render service: the per-frame shader globals, the particle simulation, and the
// lists of cameras, renderers, lights and particle systems the GL renderer walks.
//
// Each frame:
// - Input stage (the start of the frame, before any Start or Update): sets the global "_Time"
//   to (t / 20, t, 2t, 3t), t = Time::Seconds(), so every hook of the frame reads this frame's
//   value;
// - Tweens stage (after Update and the routines, before LateUpdate): steps every active and
//   enabled ParticleSystem by the frame time, so a Play() in Update emits in the same frame and
//   LateUpdate sees this frame's particles.
//
// The system is made by the first Renderer, Camera, Light or ParticleSystem that wakes up; a
// scene without any still gets it: every new scene creates this system up front.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

class RenderSystem final : public SceneSystem {
 public:
  /// Made by Scene::System<RenderSystem>(); writes "_Time" at once for a system made mid-frame.
  explicit RenderSystem(Scene& scene);
  /// The scene's render system, made when missing.
  static RenderSystem& Install(Scene& scene) { return scene.System<RenderSystem>(); }

  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;

  /// Components that woke up in this scene and are not destroyed, in the order they woke up.
  /// Includes disabled and inactive ones; check IsActiveAndEnabled(). Do not keep the pointers
  /// past the frame.
  const std::vector<Camera*>& cameras() const { return _cameras; }
  const std::vector<Renderer*>& renderers() const { return _renderers; }
  const std::vector<Light*>& lights() const { return _lights; }
  const std::vector<ParticleSystem*>& particleSystems() const { return _particleSystems; }

  /// Called from the components' Awake.
  void Add(Camera& camera) { _cameras.push_back(&camera); }
  void Add(Renderer& renderer) { _renderers.push_back(&renderer); }
  void Add(Light& light) { _lights.push_back(&light); }
  void Add(ParticleSystem& particles) { _particleSystems.push_back(&particles); }

  /// Writes "_Time" from Time::Seconds() now (the Input stage does it every frame).
  static void UpdateTimeGlobal();

 private:
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<Light*> _lights;
  std::vector<ParticleSystem*> _particleSystems;
};

}  // namespace engine
