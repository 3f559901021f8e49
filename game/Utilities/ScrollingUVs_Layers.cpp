#include "game/Utilities/ScrollingUVs_Layers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ScrollingUVs_Layers, "ScrollingUVs_Layers");

void ScrollingUVs_Layers::Start() {
  _renderer = GetComponent<engine::Renderer>();
  _textureId = engine::Shader::PropertyToID(textureName);
}

void ScrollingUVs_Layers::LateUpdate() {
  uvOffset += uvAnimationRate * engine::Time::DeltaTime();
  engine::Renderer* renderer = _renderer.Get();
  if (!renderer || !renderer->enabled()) return;
  // The shared material on purpose: one scrolling object moves the texture of every object that
  // draws with the same material. A renderer without a material has no texture to move.
  if (const std::shared_ptr<engine::Material>& material = renderer->sharedMaterial())
    material->SetTextureOffset(_textureId, uvOffset);
}
