#pragma once
// A handle to a running tween, sequence or delayed call.
//
// A TweenHandle is a value (slot index and generation), cheap to copy and safe to keep across
// frames: it reads as inactive as soon as its tween completes or is killed, and a later tween
// that reuses the slot never answers for the old one. Every call on an inactive handle does
// nothing. The setters return the handle so that a tween is set up in one expression:
//
//   _connectionTween = Tween::Move(plug, socketPosition, 0.25f).SetEase(Ease::OutBack).SetLink(*this);

#include <cstdint>
#include <functional>

#include "engine/core/EnumNames.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class AnimationCurve;
class Component;
class GameObject;
class Object;

/// How a looping tween starts its next cycle.
enum class LoopType {
  Restart,  ///< jumps back to the start value
  Yoyo,     ///< plays backwards to the start value, then forwards again
};

class TweenHandle {
 public:
  constexpr TweenHandle() = default;

  /// True until the tween completes or is killed (also while paused or waiting out its delay).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Seconds played so far, delay excluded, loops included; 0 once inactive.
  float Elapsed() const;
  /// Seconds of one cycle (delay and loops excluded); 0 once inactive.
  float Duration() const;

  /// Stops the tween at once. With `complete`, it first jumps to its end value and fires
  /// OnComplete. OnKill fires either way. A tween that is already inactive is left alone.
  void Kill(bool complete = false);
  /// Holds the tween where it is; it keeps its place until Play.
  TweenHandle& Pause();
  TweenHandle& Play();

  /// The shape of the motion (OutQuad when never set).
  TweenHandle& SetEase(Ease ease);
  /// A curve as the ease: progress 0..1 in, eased progress out (copied).
  TweenHandle& SetEase(const AnimationCurve& curve);
  /// Seconds to wait before starting; start values are read when the delay is over.
  TweenHandle& SetDelay(float seconds);
  /// Plays `count` cycles (-1 for ever). Set before the first frame of the tween.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Advances by real time, unaffected by Time::TimeScale (for menus shown while paused).
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  /// Identifies the tween for Tween::KillTweensOf, and kills it (without callbacks) when the
  /// target is destroyed. Move/Rotate/Scale set their transform as target themselves.
  TweenHandle& SetTarget(const Object& target);
  /// Ties the tween to an owner: it is killed, without callbacks, when the owner is destroyed.
  TweenHandle& SetLink(const Component& owner);
  TweenHandle& SetLink(const GameObject& owner);

  /// Fires every frame the tween writes its value, after the write.
  TweenHandle& OnUpdate(TweenCallback callback);
  /// Fires once when the tween ends by itself (or by Kill(true)), after its end value is applied.
  TweenHandle& OnComplete(TweenCallback callback);
  /// Fires once when the tween ends, completed or killed; not when its target or owner dies.
  TweenHandle& OnKill(TweenCallback callback);

  uint32_t index() const { return _index; }
  uint32_t generation() const { return _generation; }
  friend constexpr bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  friend class TweenManager;
  friend class TweenPool;
  constexpr TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

  uint32_t _index = 0;  // 0 is "none"
  uint32_t _generation = 0;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::LoopType, {engine::LoopType::Restart, "Restart"},
                     {engine::LoopType::Yoyo, "Yoyo"});
