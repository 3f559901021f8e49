#pragma once
// Easing curves: how a tween's progress (0..1 of its time) maps to progress along its values.

#include "engine/core/EnumNames.h"

namespace engine {

/// The shape of a tween's motion. OutQuad is the default of every tween.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InCirc,
  OutCirc,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

/// The eases with sines, roots, powers or pieces (every one but Linear and the quadratic and cubic
/// ones), for `t` strictly inside 0..1. EvaluateEase calls it; call EvaluateEase.
float EvaluateCurvedEase(Ease ease, float t);

/// Eased progress for linear progress `t` in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1.
/// Back and elastic eases leave 0..1 in between (an overshoot). The polynomial eases most tweens
/// use are worked out inline, so a tween loop pays no call for them.
inline float EvaluateEase(Ease ease, float t) {
  // The ends are exact for every ease, so that a finished tween sits exactly on its end value.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    default:
      return EvaluateCurvedEase(ease, t);
  }
}

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Ease, {engine::Ease::Linear, "Linear"}, {engine::Ease::InSine, "InSine"},
                     {engine::Ease::OutSine, "OutSine"}, {engine::Ease::InOutSine, "InOutSine"},
                     {engine::Ease::InQuad, "InQuad"}, {engine::Ease::OutQuad, "OutQuad"},
                     {engine::Ease::InOutQuad, "InOutQuad"}, {engine::Ease::InCubic, "InCubic"},
                     {engine::Ease::OutCubic, "OutCubic"}, {engine::Ease::InOutCubic, "InOutCubic"},
                     {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"},
                     {engine::Ease::InBack, "InBack"}, {engine::Ease::OutBack, "OutBack"},
                     {engine::Ease::InOutBack, "InOutBack"}, {engine::Ease::OutElastic, "OutElastic"},
                     {engine::Ease::OutBounce, "OutBounce"});
