#pragma once
// Scrolls a texture of its renderer's shared material at a constant rate (rivers, conveyor belts,
// cable glow). Every renderer that shares the material scrolls with it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

class ScrollingUVs_Layers : public engine::Component {
 public:
  /// Offset change per second of scaled time, in texture units.
  engine::Vec2 uvAnimationRate{1.0f, 0.0f};
  /// The material's texture property whose offset is set (read before the first frame).
  std::string textureName = "_MainTex";
  /// The accumulated offset; it keeps growing (no wrap) and keeps counting while the renderer is
  /// disabled, so the texture jumps to it when the renderer comes back.
  engine::Vec2 uvOffset{0.0f, 0.0f};

  template <class V>
  void Reflect(V& v) {
    v("uvAnimationRate", uvAnimationRate);
    v("textureName", textureName);
    v("uvOffset", uvOffset);
  }

 protected:
  void Start() override;
  /// After all per-frame work, so the offset drawn is the one of this frame's end.
  void LateUpdate() override;

 private:
  engine::Ref<engine::Renderer> _renderer;
  int _textureId = -1;  // textureName interned once, so the frame never hashes the string
};
