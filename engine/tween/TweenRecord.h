#pragma once
// The state of one tween, sequence or delayed call, as the tween manager keeps it. Internal to
// engine/tween: other code holds TweenHandles.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenManager;

/// What a tween writes each frame.
enum class TweenProperty : uint8_t {
  None,           // a delayed call, or a tween that only reports through OnUpdate
  Position,       // transform, world
  LocalPosition,  // transform, local
  Rotation,       // transform, world; slerped the short way
  LocalRotation,  // transform, local; slerped the short way
  LocalScale,     // transform
  Custom,         // through a getter and a setter, all four lanes
  CustomAlpha,    // through a getter and a setter of an Rgba, the alpha lane only
};

/// How a target or owner handle is checked for life each frame.
enum class LifeKind : uint8_t { None, Component, GameObject, Object };

/// One step of a sequence: a tween, or a callback when `child` is empty.
struct SequenceElement {
  double start = 0.0;  // seconds into one cycle of the sequence
  TweenHandle child;
  TweenCallback callback;
};

// Fields in the order the frame's advance reads them: what every tween reads every frame comes
// first and fills the first two cache lines; callbacks, curves and sequence elements follow.
struct alignas(64) TweenRecord {
  uint32_t index = 0;  // own slot in the pool
  uint32_t generation = 1;
  bool alive = false;
  bool inSequence = false;  // driven by its sequence, not by the manager
  bool paused = false;
  bool unscaled = false;
  bool started = false;     // start values captured (after the delay)
  bool completing = false;  // inside its OnComplete: a Kill(true) from there is a plain kill
  bool isSequence = false;
  bool useCurve = false;
  bool hasOnUpdate = false;  // onUpdate is set (read every frame; the callback itself lies further on)
  TweenProperty property = TweenProperty::None;
  LifeKind targetKind = LifeKind::None;
  LifeKind linkKind = LifeKind::None;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int createdFrame = 0;
  ObjectHandle target;
  ObjectHandle link;
  float duration = 0.0f;  // one cycle, seconds
  float delay = 0.0f;
  int loops = 1;  // -1 for ever

  // Top level: seconds accumulated since the first advance, delay included. Accumulated in
  // double so that long runs of equal frames sum without drift.
  double elapsed = 0.0;
  // The play time last applied, delay included; -1 before the first.
  double time = -1.0;
  // Start and end values: a float, Vec2, Vec3, Rgba or quaternion (x, y, z, w) in four lanes.
  Vec4 from{0.0f};
  Vec4 to{0.0f};

  TweenManager* manager = nullptr;
  TweenLaneGetter getter;
  TweenLaneSetter setter;
  AnimationCurve curve;

  // Sequences: the elements sorted by start time (ties in insertion order), the length of one
  // cycle, where the last element went in (for Join), and the playhead inside the current cycle
  // (-1 before the first element of the cycle).
  std::vector<SequenceElement> elements;
  double sequenceDuration = 0.0;
  double lastStart = 0.0;
  int64_t cycle = 0;
  double cursor = -1.0;

  TweenCallback onUpdate;
  TweenCallback onComplete;
  TweenCallback onKill;
};

}  // namespace engine
