#pragma once
// Plays an AnimatorController on this object and the objects below it.
//
// When it runs: every enabled Animator on an active object is evaluated once per frame by the
// AnimatorSystem at the Animation stage, that is after every Update and timed routine of the frame
// and before LateUpdate. So a Play or SetFloat made in any Update shows in the same frame, and
// LateUpdate sees the animated pose. (A property driven both by an Animator and by a tween is an
// authoring fault: whichever runs last in the stage wins.)
//
// One evaluation: each layer's state time advances by the frame time times `speed` times the
// state's speed (except on the frame right after Play, which shows exactly the requested time);
// events passed over are reported; one transition per layer may be taken; then every bound curve
// writes its value. During a cross-fade the old state is written first and the new one blended
// over it by the fade's progress; later layers blend over earlier ones by their weight.
//
// Curves find their targets by path the first time the Animator is used; call Rebind after
// changing the controller or the objects below. Nothing is allocated while playing.
//
// [SECTION] parameters
// [SECTION] states
// [SECTION] evaluation

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Animator final : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  /// The states, clips and parameters played; owned by this Animator (copied on Instantiate).
  AnimatorController controller;
  /// Playback rate of every layer (1 = as authored, 0 = frozen).
  float speed = 1.0f;
  /// Normal follows the global time scale; UnscaledTime plays on through a pause.
  UpdateMode updateMode = UpdateMode::Normal;

  /// A clip event was passed; the argument is its function name, valid during the call only.
  /// Invoked during the evaluation at the Animation stage.
  Event<std::string_view> onAnimationEvent;

  /// Stable 32-bit hash of a state or parameter name.
  static int StringToHash(std::string_view name);

  // [SECTION] parameters (unknown ids are ignored, with one warning per Animator)
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  /// Sets a trigger: it stays set until a transition that reads it is taken, or ResetTrigger.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

  // [SECTION] states
  /// Jumps to a state of `layer` at `normalizedTime` (0 = its start), cancelling any cross-fade.
  /// The next evaluation shows exactly that time.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f);
  /// Moves to a state from its start, blending from the current pose over `durationSeconds`.
  void CrossFade(std::string_view stateName, float durationSeconds, int layer = 0);
  /// The state the layer is in, or cross-fading into.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  int layerCount() const { return static_cast<int>(controller.layers.size()); }
  bool HasState(int layer, int stateNameHash) const;

  // [SECTION] evaluation
  /// Advances by `deltaSeconds` (before `speed`) and writes the pose. The AnimatorSystem calls
  /// this once per frame; tools may call it directly.
  void Evaluate(float deltaSeconds);
  /// Resolves parameters, states and curve targets again, and puts every layer in its default state.
  void Rebind();

  template <class V>
  void Reflect(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ParameterSlot {
    int hash = 0;
    AnimatorController::ParameterType type = AnimatorController::ParameterType::Float;
    float value = 0.0f;
    bool set = false;
  };
  struct BoundCurve {
    int clip = 0;
    int curve = 0;
    Ref<Component> target;
    int eulerSlot = -1;
  };
  struct EulerSlot {
    Ref<Transform> target;
    Vec3 euler{0.0f};  // last written Euler angles; the axes no curve drives keep their start value
    bool dirty = false;
  };
  struct ConditionRt {
    int parameter = -1;  // slot index; -1 never holds
    AnimatorController::ConditionMode mode = AnimatorController::ConditionMode::If;
    float threshold = 0.0f;
  };
  struct TransitionRt {
    int destination = -1;
    float duration = 0.0f;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    int firstCondition = 0;
    int conditionCount = 0;
  };
  struct StateRt {
    int nameHash = 0;
    int clip = -1;
    float speed = 1.0f;
    int firstTransition = 0;
    int transitionCount = 0;
  };
  struct LayerRt {
    int firstState = 0;
    int stateCount = 0;
    int firstAnyTransition = 0;
    int anyTransitionCount = 0;
    float weight = 1.0f;
    // playback
    int current = -1;  // absolute index into _states
    float time = 0.0f;
    bool fresh = true;          // the next evaluation shows `time` without advancing
    bool eventsAtStart = true;  // the next event scan includes events exactly at its start time
    int previous = -1;          // state faded out of, or -1
    float previousTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    uint32_t playSerial = 0;  // bumped by every jump, so an event handler's Play stops the event scan
  };

  void EnsureBound() const;
  int FindParameter(int hash) const;
  void WarnUnknown(std::string_view what, int id) const;
  TransitionRt MakeTransition(const AnimatorController::Transition& t, int firstState, int stateCount);
  int FindStateIn(const LayerRt& layer, int hash) const;
  void Jump(LayerRt& layer, int state, float seconds);
  void StartFade(LayerRt& layer, int state, float durationSeconds);
  float StateLength(int state) const;
  bool ConditionsHold(const TransitionRt& t) const;
  bool TryTransitions(LayerRt& layer, int first, int count, bool fromAnyState);
  void FireEvents(LayerRt& layer, float from, float to, bool inclusiveFrom);
  void SampleState(int state, float seconds, float weight);
  void Write(BoundCurve& binding, float value, float weight);

  mutable bool _bound = false;
  mutable bool _warned = false;
  uint32_t _bindSerial = 0;  // bumped by Rebind, which replaces every run-time table
  std::vector<ParameterSlot> _parameters;
  std::vector<BoundCurve> _bindings;
  std::vector<int> _clipFirstBinding;  // per clip, into _bindings; one extra entry at the end
  std::vector<EulerSlot> _eulerSlots;
  std::vector<ConditionRt> _conditions;
  std::vector<TransitionRt> _transitions;
  std::vector<StateRt> _states;
  std::vector<LayerRt> _layers;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Animator::UpdateMode, {engine::Animator::UpdateMode::Normal, "Normal"},
                     {engine::Animator::UpdateMode::UnscaledTime, "UnscaledTime"});
