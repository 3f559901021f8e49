#pragma once
// The authored description an Animator plays: parameters, clips, and per layer a set of named
// states joined by transitions on parameter conditions.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/EnumNames.h"

namespace engine {

class AnimatorController {
 public:
  enum class ParameterType { Float, Bool, Trigger };
  enum class ConditionMode {
    If,       // the bool or trigger is set
    IfNot,    // the bool is not set
    Greater,  // the float is above the threshold
    Less,     // the float is below the threshold
  };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;

    template <class V>
    void Reflect(V& v) {
      v("name", name);
      v("type", type);
      v("defaultFloat", defaultFloat);
      v("defaultBool", defaultBool);
    }
  };

  struct Condition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    template <class V>
    void Reflect(V& v) {
      v("mode", mode);
      v("parameter", parameter);
      v("threshold", threshold);
    }
  };

  /// Taken when every condition holds (and, with an exit time, once the state has played that far).
  /// Triggers it reads are used up when it is taken.
  struct Transition {
    std::string destination;  // a state of the same layer
    std::vector<Condition> conditions;
    float duration = 0.25f;  // cross-fade, seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the state, counted over all its loops

    template <class V>
    void Reflect(V& v) {
      v("destination", destination);
      v("conditions", conditions);
      v("duration", duration);
      v("hasExitTime", hasExitTime);
      v("exitTime", exitTime);
    }
  };

  struct State {
    std::string name;
    std::string clip;    // name of a clip of this controller; empty plays nothing
    float speed = 1.0f;  // multiplies the clip's playback rate
    std::vector<Transition> transitions;

    template <class V>
    void Reflect(V& v) {
      v("name", name);
      v("clip", clip);
      v("speed", speed);
      v("transitions", transitions);
    }
  };

  /// Layers play at once; a later layer overrides what an earlier one wrote, by its weight.
  struct Layer {
    std::string name;
    std::string defaultState;  // empty: the first state
    float weight = 1.0f;
    std::vector<State> states;
    /// Checked before the current state's own transitions, from whatever state (never to itself).
    std::vector<Transition> anyStateTransitions;

    template <class V>
    void Reflect(V& v) {
      v("name", name);
      v("defaultState", defaultState);
      v("weight", weight);
      v("states", states);
      v("anyStateTransitions", anyStateTransitions);
    }
  };

  std::vector<Parameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<Layer> layers;

  /// Index of the clip named `name`, or -1.
  int FindClip(std::string_view name) const;

  template <class V>
  void Reflect(V& v) {
    v("parameters", parameters);
    v("clips", clips);
    v("layers", layers);
  }
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::AnimatorController::ParameterType,
                     {engine::AnimatorController::ParameterType::Float, "Float"},
                     {engine::AnimatorController::ParameterType::Bool, "Bool"},
                     {engine::AnimatorController::ParameterType::Trigger, "Trigger"});
CHARGELOT_ENUM_NAMES(engine::AnimatorController::ConditionMode,
                     {engine::AnimatorController::ConditionMode::If, "If"},
                     {engine::AnimatorController::ConditionMode::IfNot, "IfNot"},
                     {engine::AnimatorController::ConditionMode::Greater, "Greater"},
                     {engine::AnimatorController::ConditionMode::Less, "Less"});
