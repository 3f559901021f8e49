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

/// Eased progress for linear progress `t` in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1.
/// Back and elastic eases leave 0..1 in between (an overshoot).
float EvaluateEase(Ease ease, float t);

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
