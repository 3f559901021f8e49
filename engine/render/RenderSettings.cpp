#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
// A soft grey, so that faces turned away from the sun stay readable.
constexpr Rgba kDefaultAmbient{0.4f, 0.4f, 0.4f, 1.0f};
Rgba g_ambient = kDefaultAmbient;
}  // namespace

Rgba RenderSettings::ambientLight() {
  return g_ambient;
}
void RenderSettings::SetAmbientLight(const Rgba& color) {
  g_ambient = color;
}
void RenderSettings::Reset() {
  g_ambient = kDefaultAmbient;
}

}  // namespace engine
