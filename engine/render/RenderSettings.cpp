#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
// A soft, slightly blue sky grey, so that faces turned away from the sun stay readable. With a
// sun of intensity 0.75 an upward face gets about 1.0 in all: light-grey ground stays light grey.
constexpr Rgba kDefaultAmbient{0.34f, 0.35f, 0.38f, 1.0f};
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
