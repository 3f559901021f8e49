#pragma once
// The callable types tweens and sequences keep: inline, so that starting a tween in a frame
// allocates nothing. A capture too big for them is a compile error.

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"

namespace engine {

/// OnUpdate, OnComplete, OnKill, delayed calls and sequence callbacks.
using TweenCallback = InlineFunction<void(), 48>;
/// What a custom tween reads and writes; roomy enough to wrap a 48-byte getter or setter of
/// one of the typed tweens (Tween::To, Value, Color, Fade).
using TweenLaneGetter = InlineFunction<Vec4(), 64>;
using TweenLaneSetter = InlineFunction<void(const Vec4&), 64>;
/// The getter and setter of a typed tween of T.
template <class T>
using TweenGetter = InlineFunction<T(), 48>;
template <class T>
using TweenSetter = InlineFunction<void(const T&), 48>;

}  // namespace engine
