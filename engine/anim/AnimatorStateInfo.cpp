/*
 * Matches by hash, so two names that hash alike both match.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  return nameHash == Animator::StringToHash(name);
}

}  // namespace engine
