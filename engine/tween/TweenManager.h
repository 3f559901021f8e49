#pragma once
// The scene's tween system: advances every tween, sequence and delayed call in the tween step of
// the frame, and kills those whose target or owner is destroyed.
//
// Records are pooled and the list of running tweens is compacted in place, so a frame of steady
// tweening allocates nothing. Callbacks may start and kill tweens (themselves included) while the
// list is being advanced: new ones wait for the next frame, killed ones are skipped.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenManager final : public SceneSystem {
 public:
  explicit TweenManager(Scene& scene);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances the tweens at FrameStage::Tweens.
  void RunStage(FrameStage stage) override;
  /// Kills, without callbacks, the tweens whose target or owner is `component` (or its object,
  /// when `component` is the object's transform).
  void OnComponentDestroyed(Component& component) override;

  /// Kills every tween whose target is `target`; returns how many.
  int KillTweensOf(const Object& target, bool complete = false);
  /// Kills every tween of this scene; returns how many.
  int KillAll(bool complete = false);
  /// Tweens, sequences and delayed calls alive in this scene (those inside sequences included).
  int ActiveCount() const { return _liveCount; }

 private:
  friend class Tween;
  friend class TweenHandle;
  friend class SequenceHandle;

  /// A new record owned by this manager, to start next frame.
  TweenHandle Create(TweenRecord*& record);
  /// A tween of a transform property, targeting the transform.
  TweenHandle CreateTransformTween(Transform& target, TweenProperty property, const Vec4& endValue,
                                   float seconds);
  SequenceHandle CreateSequence();
  void Advance();
  /// A top-level record played to its end by Advance: its OnComplete, then Finish (unless killed).
  void Complete(TweenRecord& record, const TweenHandle& handle);
  /// Plays `record` to `time` (seconds, delay included), firing callbacks when `fire`.
  void Goto(TweenRecord& record, double time, bool fire);
  bool ApplyTweener(TweenRecord& record, double time);
  bool ApplySequence(TweenRecord& record, double time, bool fire);
  /// Moves a sequence's playhead within its current cycle, playing the elements passed over.
  void Sweep(TweenRecord& sequence, double to, bool fire);
  void Write(TweenRecord& record, float eased);
  void CaptureStart(TweenRecord& record);
  /// Ends a record: completes it first when `complete`; no callback at all when `silent`.
  void Kill(TweenRecord& record, bool complete, bool silent);
  /// Ends a record that completed by itself (its OnComplete has run).
  void Finish(TweenRecord& record);
  /// Makes the record's handles inactive and queues its slot for release.
  void MarkDead(TweenRecord& record);
  void KillChildren(TweenRecord& sequence);
  void AddToSequence(TweenRecord& sequence, double start, const TweenHandle& child,
                     std::function<void()> callback);
  void ReleaseDead();
  /// Files `tween` under `object` (its target or owner) for kills by object.
  void Track(ObjectHandle object, const TweenHandle& tween);
  /// Kills, without callbacks, the tweens whose target or owner is exactly `object`.
  void KillLinkedTo(ObjectHandle object);

  static double TotalDuration(const TweenRecord& record);
  static double CycleDuration(const TweenRecord& record);
  static bool TargetsAlive(const TweenRecord& record);

  Scene& _scene;
  std::vector<TweenHandle> _active;  // top-level records in creation order; compacted each frame
  std::vector<uint32_t> _dead;       // killed slots, released once no advance can be using them
  // Per object slot index, the tweens that have that object as target or owner. Entries of ended
  // tweens are dropped lazily (when a list would grow, or when its object dies), so a destroyed
  // object costs only its own tweens, not a walk over every tween of the scene.
  std::vector<std::vector<TweenHandle>> _byObject;
  int _liveCount = 0;
  int _advanceDepth = 0;
  bool _activeStale = false;  // a record in _active ended or joined a sequence since the last compaction
};

}  // namespace engine
