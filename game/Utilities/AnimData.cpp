/*
 * Samples curves by per-axis flags cached in Init, which must rerun when animVector changes.
 */
#include "game/Utilities/AnimData.h"

void AnimData::Init() {
  enabledX = EnabledX();
  enabledY = EnabledY();
  enabledZ = EnabledZ();
}

engine::Vec3 AnimData::Evaluate(float t) const {
  if (EnabledAll()) return engine::Vec3(allAnim.Evaluate(t));
  // An undriven axis yields 0, a neutral offset but not a neutral scale, hence Drives.
  return engine::Vec3(enabledX ? x.Evaluate(t) : 0.0f, enabledY ? y.Evaluate(t) : 0.0f,
                      enabledZ ? z.Evaluate(t) : 0.0f);
}

bool AnimData::Drives(int axis) const {
  if (EnabledAll()) return true;
  switch (axis) {
    case 0:
      return enabledX;
    case 1:
      return enabledY;
    default:
      return enabledZ;
  }
}
