/*
 * Clamps the fill fraction on reading, leaving the stored value untouched.
 */
#include "engine/ui/Image.h"

#include "engine/core/Reflection.h"

namespace engine {
float Image::ClampedFillAmount() const {
  return Math::Clamp01(fillAmount);
}

}  // namespace engine
