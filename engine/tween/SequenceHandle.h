#pragma once
// A handle to a sequence: tweens and callbacks laid out on one timeline that plays as one tween.
//
//   SequenceHandle s = Tween::Sequence();
//   s.Append(Tween::Move(car, lotEntry, 0.4f))
//       .Join(Tween::Rotate(car, lotFacing, 0.4f))
//       .AppendInterval(0.1f)
//       .AppendCallback([this] { OnParked(); });
//
// Build a sequence in the frame it is created, before it first plays. A tween added to a sequence
// belongs to it: the sequence plays it, and killing the sequence kills it (without its callbacks).

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
 public:
  constexpr SequenceHandle() = default;

  /// Adds `tween` at the end of the timeline (its delay and loops included; infinite loops
  /// play once).
  SequenceHandle& Append(const TweenHandle& tween);
  /// Adds `tween` at the start time of the element added last, so the two play together.
  SequenceHandle& Join(const TweenHandle& tween);
  /// Adds `tween` at `seconds` from the start of the timeline.
  SequenceHandle& Insert(float seconds, const TweenHandle& tween);
  /// Adds a call at the end of the timeline; it fires when the playhead reaches it.
  SequenceHandle& AppendCallback(TweenCallback callback);
  /// Adds a call at `seconds` from the start of the timeline.
  SequenceHandle& InsertCallback(float seconds, TweenCallback callback);
  /// Adds an empty gap of `seconds` at the end of the timeline.
  SequenceHandle& AppendInterval(float seconds);
  /// Adds an empty gap of `seconds` at the start; everything already added moves later.
  SequenceHandle& PrependInterval(float seconds);

 private:
  friend class TweenManager;
  explicit constexpr SequenceHandle(const TweenHandle& handle) : TweenHandle(handle) {}
};

}  // namespace engine
