/*
 * Turns an authored controller into flat run-time tables and plays it from them, so that a frame
 * works with indices rather than names. Rebind builds the tables, and the public calls that need
 * them trigger it on first use. Evaluate then makes two passes over the layers: the first advances
 * time, fires events and may take a transition, the second samples the resulting states and writes
 * through the bound curves. Rotations are gathered in Euler slots and reach their Transforms last.
 * Event handlers run inside the first pass and may jump a layer or rebind, which the serials
 * detect.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using Property = AnimationClip::Property;
using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// Exact at weight 1, so a fully weighted curve writes its own value bit for bit.
float Blend(float from, float to, float weight) {
  return weight >= 1.0f ? to : from + (to - from) * weight;
}
// Weights Math::DeltaAngle rather than the plain difference of the two angles. At full weight the
// curve's value is kept as it is, so a curve that runs to 720 degrees stores 720.
float BlendAngle(float from, float to, float weight) {
  return weight >= 1.0f ? to : from + Math::DeltaAngle(from, to) * weight;
}

// Rests on the order of the Property enum: the position, Euler and scale entries come first and
// LocalScaleZ is the last of them. A Transform property added further down would fall through to
// the Graphic in TargetFor.
bool IsTransformProperty(Property p) {
  return p <= Property::LocalScaleZ;
}
bool IsEuler(Property p) {
  return p >= Property::LocalEulerX && p <= Property::LocalEulerZ;
}

// Descends one name per turn. "Body/Arm" first finds Body and leaves "Arm"; with no slash left the
// whole rest is the name and the path becomes empty, which ends the loop. An empty path yields the
// root itself, and a null from Find ends the walk with null.
Transform* FindPath(Transform& root, std::string_view path) {
  Transform* at = &root;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// Fixes the type that Write later casts to without a check, so the property groups here and the
// cases there must agree. Whatever matches none of the tests is a colour and goes to the Graphic.
Component* TargetFor(Transform& t, Property p) {
  if (IsTransformProperty(p)) return &t;
  GameObject& go = t.gameObject();
  if (p == Property::CanvasGroupAlpha) return go.GetComponent<CanvasGroup>();
  if (p == Property::AnchoredPositionX || p == Property::AnchoredPositionY)
    return go.GetComponent<RectTransform>();
  return go.GetComponent<Graphic>();
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs and platforms, so hashes may be stored in data.
  uint32_t h = 2166136261u;
  for (const char c : name) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  // Hashes above 2147483647 come out as negative ints, so a negative id is an ordinary one and not
  // an error mark.
  return static_cast<int>(h);
}

void Animator::OnEnable() {
  scene().System<AnimatorSystem>().Add(*this);
}

// Bindings and playback state are left as they are; only the registration ends. FindSystem may
// give null, and then there is nothing to leave.
void Animator::OnDisable() {
  if (AnimatorSystem* s = scene().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

// [SECTION] binding

void Animator::EnsureBound() const {
  // Binding is run-time state the const queries may need; it never changes authored values.
  if (!_bound) const_cast<Animator*>(this)->Rebind();
}

// Resolves the names in one transition to indices. The parameters and all states of the layer must
// be in their tables already. The conditions are appended to the shared _conditions table, so
// those of one transition lie side by side and a first index with a count finds them.
Animator::TransitionRt Animator::MakeTransition(const AnimatorController::Transition& t, int firstState,
                                                int stateCount) {
  TransitionRt rt;
  rt.duration = t.duration > 0.0f ? t.duration : 0.0f;
  rt.hasExitTime = t.hasExitTime;
  rt.exitTime = t.exitTime;
  const int hash = StringToHash(t.destination);
  for (int s = firstState; s < firstState + stateCount; ++s)
    if (_states[static_cast<size_t>(s)].nameHash == hash) rt.destination = s;
  // An unresolved transition still takes its place in the table, so the counts taken from the
  // authored lists stay right; TryTransitions skips it by its destination of -1.
  if (rt.destination < 0)
    Log::Warning("Animator on " + name() + ": no state '" + t.destination + "' to go to");
  rt.firstCondition = static_cast<int>(_conditions.size());
  for (const AnimatorController::Condition& c : t.conditions) {
    ConditionRt crt;
    crt.mode = c.mode;
    crt.threshold = c.threshold;
    crt.parameter = FindParameter(StringToHash(c.parameter));
    if (crt.parameter < 0) Log::Warning("Animator on " + name() + ": no parameter '" + c.parameter + "'");
    _conditions.push_back(crt);
  }
  rt.conditionCount = static_cast<int>(t.conditions.size());
  return rt;
}

// The order matters: parameters come first because MakeTransition looks them up. Values set
// through SetFloat or SetBool return to their defaults, and running fades go with the old layers.
// References into the tables are stale afterwards, which the raised _bindSerial tells an Evaluate
// in progress.
void Animator::Rebind() {
  _bound = true;
  ++_bindSerial;
  _parameters.clear();
  for (const AnimatorController::Parameter& p : controller.parameters) {
    ParameterSlot slot;
    slot.hash = StringToHash(p.name);
    slot.type = p.type;
    slot.value = p.defaultFloat;
    // A trigger starts unset even if the data gives it a true defaultBool.
    slot.set = p.type == ParameterType::Bool && p.defaultBool;
    _parameters.push_back(slot);
  }

  _bindings.clear();
  _eulerSlots.clear();
  _clipFirstBinding.clear();
  for (size_t ci = 0; ci < controller.clips.size(); ++ci) {
    const AnimationClip& clip = controller.clips[ci];
    // Together with the closing entry after the loop this gives each clip a range: clips with 3
    // and 2 bound curves yield 0, 3, 5, so clip 1 owns bindings 3 and 4. A curve without a target
    // adds no binding, which is why each binding stores its own curve index.
    _clipFirstBinding.push_back(static_cast<int>(_bindings.size()));
    for (size_t k = 0; k < clip.curves.size(); ++k) {
      const AnimationClip::Curve& curve = clip.curves[k];
      Transform* at = FindPath(transform(), curve.path);
      Component* target = at ? TargetFor(*at, curve.property) : nullptr;
      if (!target) {
        Log::Warning("Animator on " + name() + ": clip '" + clip.name + "' animates " +
                     std::string(EnumToString(curve.property)) + " of '" + curve.path +
                     "', which is missing");
        continue;
      }
      BoundCurve b;
      b.clip = static_cast<int>(ci);
      b.curve = static_cast<int>(k);
      b.target = target;
      if (IsEuler(curve.property)) {
        // Curves on the same Transform share one slot, across clips too, so their axes gather in
        // one set of angles. The angles are read from the Transform only when the slot is made; a
        // rotation set later by other code is not picked up until the next Rebind.
        for (size_t e = 0; e < _eulerSlots.size(); ++e)
          if (_eulerSlots[e].target == at) b.eulerSlot = static_cast<int>(e);
        if (b.eulerSlot < 0) {
          b.eulerSlot = static_cast<int>(_eulerSlots.size());
          _eulerSlots.push_back(EulerSlot{Ref<Transform>(at), at->localEulerAngles(), false});
        }
      }
      _bindings.push_back(b);
    }
  }
  _clipFirstBinding.push_back(static_cast<int>(_bindings.size()));

  _states.clear();
  _transitions.clear();
  _conditions.clear();
  _layers.clear();
  for (const AnimatorController::Layer& layer : controller.layers) {
    LayerRt rt;
    rt.firstState = static_cast<int>(_states.size());
    rt.stateCount = static_cast<int>(layer.states.size());
    rt.weight = layer.weight;
    for (const AnimatorController::State& s : layer.states) {
      StateRt st;
      st.nameHash = StringToHash(s.name);
      st.clip = s.clip.empty() ? -1 : controller.FindClip(s.clip);
      if (!s.clip.empty() && st.clip < 0)
        Log::Warning("Animator on " + name() + ": no clip '" + s.clip + "'");
      st.speed = s.speed;
      _states.push_back(st);
    }
    // Transitions after all states of the layer exist, so they can name any of them.
    for (int i = 0; i < rt.stateCount; ++i) {
      StateRt& st = _states[static_cast<size_t>(rt.firstState + i)];
      st.firstTransition = static_cast<int>(_transitions.size());
      for (const AnimatorController::Transition& t : layer.states[static_cast<size_t>(i)].transitions)
        _transitions.push_back(MakeTransition(t, rt.firstState, rt.stateCount));
      st.transitionCount = static_cast<int>(_transitions.size()) - st.firstTransition;
    }
    rt.firstAnyTransition = static_cast<int>(_transitions.size());
    for (const AnimatorController::Transition& t : layer.anyStateTransitions)
      _transitions.push_back(MakeTransition(t, rt.firstState, rt.stateCount));
    rt.anyTransitionCount = static_cast<int>(layer.anyStateTransitions.size());
    // An empty or unknown default name falls back to the layer's first state. A layer without
    // states keeps current at -1, and Evaluate passes over it.
    if (rt.stateCount > 0) {
      const int wanted = layer.defaultState.empty() ? -1 : FindStateIn(rt, StringToHash(layer.defaultState));
      rt.current = wanted >= 0 ? wanted : rt.firstState;
    }
    _layers.push_back(rt);
  }
}

// [SECTION] parameters

int Animator::FindParameter(int hash) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// One flag serves parameters, states and layers alike, and Rebind does not clear it. The getters
// do not come here: for an unknown id they quietly answer 0 or false.
void Animator::WarnUnknown(std::string_view what, int id) const {
  if (_warned) return;  // set every frame by game code: say it once, not sixty times a second
  _warned = true;
  Log::Warning("Animator on " + name() + ": no " + std::string(what) + " with id " + ToString(id));
}

void Animator::SetFloat(int id, float value) {
  EnsureBound();
  const int i = FindParameter(id);
  if (i < 0) return WarnUnknown("parameter", id);
  _parameters[static_cast<size_t>(i)].value = value;
}

float Animator::GetFloat(int id) const {
  EnsureBound();
  const int i = FindParameter(id);
  return i < 0 ? 0.0f : _parameters[static_cast<size_t>(i)].value;
}

// Bools and triggers live in the slot's `set`, floats in its `value`. The type is not checked, so
// a SetBool on a Float parameter is stored where no Greater or Less condition looks.
void Animator::SetBool(int id, bool value) {
  EnsureBound();
  const int i = FindParameter(id);
  if (i < 0) return WarnUnknown("parameter", id);
  _parameters[static_cast<size_t>(i)].set = value;
}

bool Animator::GetBool(int id) const {
  EnsureBound();
  const int i = FindParameter(id);
  return i >= 0 && _parameters[static_cast<size_t>(i)].set;
}

void Animator::SetTrigger(int id) {
  SetBool(id, true);
}
void Animator::ResetTrigger(int id) {
  SetBool(id, false);
}

// [SECTION] states

int Animator::FindStateIn(const LayerRt& layer, int hash) const {
  for (int s = layer.firstState; s < layer.firstState + layer.stateCount; ++s)
    if (_states[static_cast<size_t>(s)].nameHash == hash) return s;
  return -1;
}

// Seconds at the clip's own rate, without the state's speed; 0 for a state that plays no clip.
float Animator::StateLength(int state) const {
  const int clip = _states[static_cast<size_t>(state)].clip;
  return clip < 0 ? 0.0f : controller.clips[static_cast<size_t>(clip)].Length();
}

bool Animator::HasState(int layer, int stateNameHash) const {
  EnsureBound();
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
  return FindStateIn(_layers[static_cast<size_t>(layer)], stateNameHash) >= 0;
}

// Every change of state after binding goes through here. The two flags make the next Evaluate hold
// `seconds` and report an event lying exactly there, and the raised playSerial stops a scan still
// running for the old state. The fade is cleared, so StartFade sets its own only afterwards.
void Animator::Jump(LayerRt& layer, int state, float seconds) {
  layer.current = state;
  layer.time = seconds;
  layer.fresh = true;
  layer.eventsAtStart = true;
  layer.previous = -1;
  layer.fadeElapsed = 0.0f;
  layer.fadeDuration = 0.0f;
  ++layer.playSerial;
}

void Animator::StartFade(LayerRt& layer, int state, float durationSeconds) {
  // Copied first, because Jump overwrites both. A layer keeps a single outgoing state: a fade to C
  // begun while A still fades into B blends from B, and A is dropped. With a duration of 0 or less
  // this is a plain jump.
  const int from = layer.current;
  const float fromTime = layer.time;
  Jump(layer, state, 0.0f);
  if (durationSeconds > 0.0f && from >= 0) {
    layer.previous = from;
    layer.previousTime = fromTime;
    layer.fadeDuration = durationSeconds;
  }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  EnsureBound();
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return WarnUnknown("layer", layer);
  LayerRt& l = _layers[static_cast<size_t>(layer)];
  const int state = FindStateIn(l, stateNameHash);
  if (state < 0) return WarnUnknown("state", stateNameHash);
  // From normalised time to seconds: 0.5 in a 2-second clip starts at 1.0. A state of length 0
  // starts at 0 whatever was asked.
  Jump(l, state, normalizedTime * StateLength(state));
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer) {
  EnsureBound();
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return WarnUnknown("layer", layer);
  LayerRt& l = _layers[static_cast<size_t>(layer)];
  const int state = FindStateIn(l, StringToHash(stateName));
  if (state < 0) return WarnUnknown("state", StringToHash(stateName));
  StartFade(l, state, durationSeconds);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  EnsureBound();
  AnimatorStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
  const LayerRt& l = _layers[static_cast<size_t>(layer)];
  if (l.current < 0) return info;
  const StateRt& s = _states[static_cast<size_t>(l.current)];
  info.nameHash = s.nameHash;
  info.length = StateLength(l.current);
  // Whole loops are counted in: 3 seconds into a 2-second clip gives 1.5. A state of length 0
  // reports 0 here, though TryTransitions treats it as fully played.
  info.normalizedTime = info.length > 0.0f ? l.time / info.length : 0.0f;
  info.speed = s.speed;
  info.loop = s.clip >= 0 && controller.clips[static_cast<size_t>(s.clip)].loop;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  EnsureBound();
  return layer >= 0 && layer < static_cast<int>(_layers.size()) &&
         _layers[static_cast<size_t>(layer)].previous >= 0;
}

// [SECTION] evaluation

bool Animator::ConditionsHold(const TransitionRt& t) const {
  if (t.conditionCount == 0 && !t.hasExitTime) return false;  // would fire every frame
  for (int i = t.firstCondition; i < t.firstCondition + t.conditionCount; ++i) {
    const ConditionRt& c = _conditions[static_cast<size_t>(i)];
    if (c.parameter < 0) return false;
    const ParameterSlot& p = _parameters[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = p.set;
        break;
      case ConditionMode::IfNot:
        holds = !p.set;
        break;
      case ConditionMode::Greater:
        holds = p.value > c.threshold;
        break;
      case ConditionMode::Less:
        holds = p.value < c.threshold;
        break;
    }
    if (!holds) return false;
  }
  // With no conditions this is reached only by a transition with an exit time, which
  // TryTransitions has tested already.
  return true;
}

// The first transition that passes is taken, so the authored order is the priority. Returns
// whether one was taken; Evaluate relies on that to allow one per layer.
bool Animator::TryTransitions(LayerRt& layer, int first, int count, bool fromAnyState) {
  for (int i = first; i < first + count; ++i) {
    const TransitionRt& t = _transitions[static_cast<size_t>(i)];
    if (t.destination < 0 || (fromAnyState && t.destination == layer.current)) continue;
    if (t.hasExitTime) {
      const float length = StateLength(layer.current);
      // A state of length 0 counts as played to its end, so an exit time of 1 passes at once.
      // Otherwise loops add up: 3 seconds of a 2-second clip is 1.5, enough for an exit time of 1
      // but not of 2.
      const float normalized = length > 0.0f ? layer.time / length : 1.0f;
      if (normalized < t.exitTime) continue;
    }
    if (!ConditionsHold(t)) continue;
    // ConditionsHold has refused any index of -1, so the lookups are in range. Triggers are
    // cleared only once the transition is certain; doing it while testing would use one up for a
    // transition that then fails on a later condition.
    for (int c = t.firstCondition; c < t.firstCondition + t.conditionCount; ++c) {
      const int p = _conditions[static_cast<size_t>(c)].parameter;
      if (_parameters[static_cast<size_t>(p)].type == ParameterType::Trigger)
        _parameters[static_cast<size_t>(p)].set = false;
    }
    // The fade's progress is still 0, so with a duration above 0 this evaluation still shows the
    // old state. eventsAtStart stays set, so an event at time 0 of the new state is reported by
    // the next evaluation.
    StartFade(layer, t.destination, t.duration);
    layer.fresh = false;  // sampled at its start in this evaluation, advancing from the next
    return true;
  }
  return false;
}

// Reports events after `from` up to and including `to`. The open start keeps an event on a frame
// boundary from being reported twice; inclusiveFrom closes it for the first scan after a jump.
// Both times are unwrapped state times. Only the current state is scanned, so one fading out
// reports nothing, and neither does time running backwards.
void Animator::FireEvents(LayerRt& layer, float from, float to, bool inclusiveFrom) {
  const int clipIndex = _states[static_cast<size_t>(layer.current)].clip;
  if (clipIndex < 0 || onAnimationEvent.IsEmpty()) return;
  const AnimationClip& clip = controller.clips[static_cast<size_t>(clipIndex)];
  if (clip.events.empty() || to < from) return;
  const float length = clip.Length();
  const uint32_t serial = layer.playSerial;
  const uint32_t bindSerial = _bindSerial;
  // Non-looping clips have one pass; looping ones one per wrap crossed (a long frame may cross
  // several, but never more than a few: the cap keeps a huge step from spinning).
  int firstCycle = 0;
  int lastCycle = 0;
  if (clip.loop && length > 0.0f) {
    firstCycle = static_cast<int>(std::floor(from / length));
    lastCycle = static_cast<int>(std::floor(to / length));
    // Going from 0 to 20.5 in a 2-second clip spans cycles 0 to 10; the cap leaves 6 to 10.
    if (lastCycle - firstCycle > 4) firstCycle = lastCycle - 4;
  }
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    const float base = static_cast<float>(cycle) * length;
    for (const AnimationClip::ClipEvent& e : clip.events) {
      // In a 2-second loop with an event at 0.5, a step from 1.9 to 2.6 scans cycles 0 and 1. The
      // event falls at 0.5, which is too early, and at 2.5, which is reported.
      const float t = base + e.time;
      const bool after = inclusiveFrom ? t >= from : t > from;
      if (!after || t > to) continue;
      onAnimationEvent.Invoke(e.function);
      // A handler that jumps this layer elsewhere ends the scan for the old state.
      // A handler that rebinds has replaced the layers: `layer` must not be read again.
      if (_bindSerial != bindSerial || layer.playSerial != serial) return;
    }
  }
}

void Animator::Evaluate(float deltaSeconds) {
  EnsureBound();
  const float dt = deltaSeconds * speed;
  for (size_t li = 0; li < _layers.size(); ++li) {
    LayerRt& layer = _layers[li];
    if (layer.current < 0) continue;
    const bool fresh = layer.fresh;
    const bool eventsAtStart = layer.eventsAtStart;
    layer.fresh = false;
    layer.eventsAtStart = false;
    const float from = layer.time;
    if (!fresh) layer.time += dt * _states[static_cast<size_t>(layer.current)].speed;
    // The fade clock takes dt without the state's speed, so a state at speed 2 advances twice as
    // fast but its fade lasts just as long. A finished fade drops the old state before sampling.
    if (layer.previous >= 0) {
      layer.previousTime += dt * _states[static_cast<size_t>(layer.previous)].speed;
      layer.fadeElapsed += dt;
      if (layer.fadeElapsed >= layer.fadeDuration) layer.previous = -1;
    }
    const uint32_t bindSerial = _bindSerial;
    FireEvents(layer, from, layer.time, eventsAtStart);
    if (_bindSerial != bindSerial) return;  // rebound by an event handler: the next frame starts afresh
    if (!TryTransitions(layer, layer.firstAnyTransition, layer.anyTransitionCount, true)) {
      // Looked up only now, since an event handler may have moved the layer to another state.
      const StateRt& s = _states[static_cast<size_t>(layer.current)];
      TryTransitions(layer, s.firstTransition, s.transitionCount, false);
    }
  }
  // Sampling waits until all layers have advanced, so a handler on a later layer that jumps an
  // earlier one still shows in this frame's pose.
  for (const LayerRt& layer : _layers) {
    if (layer.current < 0) continue;
    if (layer.previous >= 0) {
      SampleState(layer.previous, layer.previousTime, layer.weight);
      // The divisor is above 0, because StartFade sets `previous` only along with a positive
      // duration. At 0.05 of a 0.2-second fade and layer weight 1 the new state weighs 0.25: over
      // an old value of 2, a new value of 10 gives 4.
      SampleState(layer.current, layer.time, layer.weight * (layer.fadeElapsed / layer.fadeDuration));
    } else {
      SampleState(layer.current, layer.time, layer.weight);
    }
  }
  // Each Transform gets its gathered angles in one call. Slots nothing wrote to are left out, so a
  // rotation set by other code stands while no playing curve drives it.
  for (EulerSlot& slot : _eulerSlots) {
    if (!slot.dirty) continue;
    slot.dirty = false;
    if (Transform* t = slot.target.Get()) t->SetLocalEulerAngles(slot.euler);
  }
}

void Animator::SampleState(int state, float seconds, float weight) {
  const int clipIndex = _states[static_cast<size_t>(state)].clip;
  // Covers the new state in the evaluation that starts its fade, where the weight is still 0.
  if (clipIndex < 0 || weight <= 0.0f) return;
  const AnimationClip& clip = controller.clips[static_cast<size_t>(clipIndex)];
  const float t = clip.SampleTime(seconds);
  const int end = _clipFirstBinding[static_cast<size_t>(clipIndex) + 1];
  for (int b = _clipFirstBinding[static_cast<size_t>(clipIndex)]; b < end; ++b) {
    BoundCurve& binding = _bindings[static_cast<size_t>(b)];
    Write(binding, clip.curves[static_cast<size_t>(binding.curve)].curve.Evaluate(t), weight);
  }
}

// Blends into what the target holds at this moment, so the order of the calls in Evaluate is what
// puts one state or layer over another.
void Animator::Write(BoundCurve& binding, float value, float weight) {
  Component* target = binding.target.Get();
  if (!target) return;  // its object was destroyed since binding
  const Property p =
      controller.clips[static_cast<size_t>(binding.clip)].curves[static_cast<size_t>(binding.curve)].property;
  switch (p) {
    case Property::LocalPositionX:
    case Property::LocalPositionY:
    case Property::LocalPositionZ: {
      Transform& t = static_cast<Transform&>(*target);
      Vec3 v = t.localPosition();
      // Relies on X, Y and Z being consecutive in the enum: LocalPositionZ minus LocalPositionX is
      // 2, the z component.
      const int axis = static_cast<int>(p) - static_cast<int>(Property::LocalPositionX);
      v[axis] = Blend(v[axis], value, weight);
      t.SetLocalPosition(v);
      break;
    }
    case Property::LocalEulerX:
    case Property::LocalEulerY:
    case Property::LocalEulerZ: {
      EulerSlot& slot = _eulerSlots[static_cast<size_t>(binding.eulerSlot)];
      const int axis = static_cast<int>(p) - static_cast<int>(Property::LocalEulerX);
      // Blends against the slot, not the Transform: the second state of a fade must build on the
      // angles the first has just left here, which the Transform does not have yet.
      slot.euler[axis] = BlendAngle(slot.euler[axis], value, weight);
      slot.dirty = true;
      break;
    }
    case Property::LocalScaleX:
    case Property::LocalScaleY:
    case Property::LocalScaleZ: {
      Transform& t = static_cast<Transform&>(*target);
      Vec3 v = t.localScale();
      const int axis = static_cast<int>(p) - static_cast<int>(Property::LocalScaleX);
      v[axis] = Blend(v[axis], value, weight);
      t.SetLocalScale(v);
      break;
    }
    case Property::ColorR: {
      Graphic& g = static_cast<Graphic&>(*target);
      g.color.r = Blend(g.color.r, value, weight);
      break;
    }
    case Property::ColorG: {
      Graphic& g = static_cast<Graphic&>(*target);
      g.color.g = Blend(g.color.g, value, weight);
      break;
    }
    case Property::ColorB: {
      Graphic& g = static_cast<Graphic&>(*target);
      g.color.b = Blend(g.color.b, value, weight);
      break;
    }
    case Property::ColorA: {
      Graphic& g = static_cast<Graphic&>(*target);
      g.color.a = Blend(g.color.a, value, weight);
      break;
    }
    case Property::CanvasGroupAlpha: {
      CanvasGroup& g = static_cast<CanvasGroup&>(*target);
      g.alpha = Blend(g.alpha, value, weight);
      break;
    }
    case Property::AnchoredPositionX:
    case Property::AnchoredPositionY: {
      RectTransform& rt = static_cast<RectTransform&>(*target);
      Vec2 v = rt.anchoredPosition();
      const int axis = p == Property::AnchoredPositionX ? 0 : 1;
      v[axis] = Blend(v[axis], value, weight);
      rt.SetAnchoredPosition(v);
      break;
    }
  }
}

}  // namespace engine
