#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = std::move(material);
  _ownMaterial.reset();
}

std::shared_ptr<Material> Renderer::material() {
  if (!_sharedMaterial || _ownMaterial.lock() != _sharedMaterial) {
    _sharedMaterial =
        _sharedMaterial ? std::make_shared<Material>(*_sharedMaterial) : std::make_shared<Material>();
    _ownMaterial = _sharedMaterial;
  }
  return _sharedMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = std::move(material);
  _ownMaterial = _sharedMaterial;
}

Bounds Renderer::bounds() const {
  return localBounds().Transformed(transform().localToWorldMatrix());
}

void Renderer::Awake() {
  scene().System<RenderSystem>().Add(*this);
}

}  // namespace engine
