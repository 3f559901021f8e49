/*
 * Finds a clip by scanning the names in order; the first match wins.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
