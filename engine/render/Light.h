#pragma once
// A light of the scene. The game lights its low-poly world with one directional light (the
// sun) plus the ambient colour of RenderSettings.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Rgba color = Rgba::White();
  float intensity = 1.0f;  // multiplies color

  /// The world direction the light travels in: the object's forward (+Z).
  Vec3 direction() const;

  template <class V>
  void Reflect(V& v) {
    v("type", type);
    v("color", color);
    v("intensity", intensity);
  }

 protected:
  void Awake() override;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::LightType, {engine::LightType::Directional, "Directional"});
