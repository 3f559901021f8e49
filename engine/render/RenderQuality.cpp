#include "engine/render/RenderQuality.h"

#include <cstdio>

namespace engine {

const std::array<RenderQuality, RenderQuality::kSteps>& RenderQuality::Ladder() {
  // Measured on llvmpipe (docs/performance.md): MSAA costs most, then the scene's pixel count;
  // the shadow map goes last, because a scene without shadows loses its depth.
  static const std::array<RenderQuality, kSteps> ladder = {{
      {4, 1024, 1.0f, 4},
      {0, 1024, 1.0f, 4},
      {0, 512, 1.0f, 4},
      {0, 512, 0.75f, 1},
      {0, 512, 0.5f, 1},
      {0, 0, 0.5f, 1},
  }};
  return ladder;
}

std::string RenderQuality::Describe() const {
  char text[96];
  std::snprintf(text, sizeof(text), "%dx MSAA, shadow map %d (%d %s), scale %.2f", msaaSamples,
                shadowMapSize, shadowTaps, shadowTaps == 1 ? "tap" : "taps", static_cast<double>(resolutionScale));
  return text;
}

}  // namespace engine
