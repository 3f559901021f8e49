/*
 * Keeps the shader clock current, steps particles and drops destroyed components from the scene's
 * render lists. Components enter the lists from their Awake and leave through
 * OnComponentDestroyed; the lists hold bare pointers, so that call must come before the memory
 * goes. Stages other than Input and Tweens do nothing here.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Every scene keeps "_Time" current, with or without renderers.
const bool kDefaultSystem = Scene::AddDefaultSystem<RenderSystem>();

template <class T>
void Remove(std::vector<T*>& list, T* item) {
  // Order-keeping erase: the lists stay in wake-up order, and erase never allocates.
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene) {
  (void)scene;
  UpdateTimeGlobal();
}

void RenderSystem::UpdateTimeGlobal() {
  static const int kTime = Shader::PropertyToID("_Time");
  const auto t = static_cast<float>(Time::Seconds());
  // At t = 10 s this writes (0.5, 10, 20, 30).
  Shader::SetGlobalVector(kTime, Vec4(t / 20.0f, t, t * 2.0f, t * 3.0f));
}

void RenderSystem::RunStage(FrameStage stage) {
  if (stage == FrameStage::Input) {
    UpdateTimeGlobal();
  } else if (stage == FrameStage::Tweens) {
    // By index, with the size read on each pass: a system appended during a step may reallocate
    // the vector, which would break iterators.
    for (size_t i = 0; i < _particleSystems.size(); ++i) {
      ParticleSystem* p = _particleSystems[i];
      if (p->IsActiveAndEnabled())
        p->Simulate(p->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
  }
}

void RenderSystem::OnComponentDestroyed(Component& component) {
  // The casts need the derived object still whole; from the base destructor they would give null.
  if (auto* renderer = dynamic_cast<Renderer*>(&component)) Remove(_renderers, renderer);
  if (auto* camera = dynamic_cast<Camera*>(&component)) Remove(_cameras, camera);
  if (auto* light = dynamic_cast<Light*>(&component)) Remove(_lights, light);
  if (auto* particles = dynamic_cast<ParticleSystem*>(&component)) Remove(_particleSystems, particles);
}

}  // namespace engine
