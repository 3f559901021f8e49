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
  std::function<void()> callback;
};

struct TweenRecord {
  uint32_t index = 0;  // own slot in the pool
  uint32_t generation = 1;
  bool alive = false;
  bool completing = false;  // inside its OnComplete: a Kill(true) from there is a plain kill
  bool isSequence = false;
  TweenManager* manager = nullptr;

  TweenProperty property = TweenProperty::None;
  ObjectHandle target;
  LifeKind targetKind = LifeKind::None;
  ObjectHandle link;
  LifeKind linkKind = LifeKind::None;
  // Start and end values: a float, Vec2, Vec3, Rgba or quaternion (x, y, z, w) in four lanes.
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  std::function<Vec4()> getter;
  std::function<void(const Vec4&)> setter;

  Ease ease = Ease::OutQuad;
  bool useCurve = false;
  AnimationCurve curve;
  float duration = 0.0f;  // one cycle, seconds
  float delay = 0.0f;
  int loops = 1;  // -1 for ever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool paused = false;
  bool started = false;     // start values captured (after the delay)
  bool inSequence = false;  // driven by its sequence, not by the manager
  int createdFrame = 0;

  // Top level: seconds accumulated since the first advance, delay included. Accumulated in
  // double so that long runs of equal frames sum without drift.
  double elapsed = 0.0;
  // The play time last applied, delay included; -1 before the first.
  double time = -1.0;

  // Sequences: the elements sorted by start time (ties in insertion order), the length of one
  // cycle, where the last element went in (for Join), and the playhead inside the current cycle
  // (-1 before the first element of the cycle).
  std::vector<SequenceElement> elements;
  double sequenceDuration = 0.0;
  double lastStart = 0.0;
  int64_t cycle = 0;
  double cursor = -1.0;

  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;
};

}  // namespace engine
