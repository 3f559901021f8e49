/*
 * Registers each light with the scene's RenderSystem as it wakes, and derives its direction from
 * the transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {
Vec3 Light::direction() const {
  return transform().forward();
}

void Light::Awake() {
  scene().System<RenderSystem>().Add(*this);
}

}  // namespace engine
