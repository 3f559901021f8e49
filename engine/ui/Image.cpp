#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"

namespace engine {
namespace {
const bool registered = ComponentRegistry::Register<Image>("Image");
}  // namespace

float Image::ClampedFillAmount() const {
  return Math::Clamp01(fillAmount);
}

}  // namespace engine
