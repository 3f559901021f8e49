/*
 * Zeroes the local position in Awake and restores it in Start, so Awake must save the value before
 * overwriting it.
 */
#include "game/Utilities/RunTimePositionSetter.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(RunTimePositionSetter, "RunTimePositionSetter");

void RunTimePositionSetter::Awake() {
  localPos = transform().localPosition();
  transform().SetLocalPosition(engine::Vec3(0.0f));
}

void RunTimePositionSetter::Start() {
  transform().SetLocalPosition(localPos);
}
