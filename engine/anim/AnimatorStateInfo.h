#pragma once
// What a layer of an Animator is playing, as Animator::GetCurrentStateInfo reports it.

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
  int nameHash = 0;             // Animator::StringToHash of the state's name
  float normalizedTime = 0.0f;  // seconds in the state / clip length; 2.5 = half-way through the third loop
  float length = 0.0f;          // clip length, seconds
  float speed = 1.0f;           // the state's speed
  bool loop = false;

  /// True when the state is called `name`.
  bool IsName(std::string_view name) const;
};

}  // namespace engine
