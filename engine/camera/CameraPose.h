#pragma once
// Where a camera is, where it looks and how wide it sees: what a virtual camera produces and what
// the brain blends and writes onto the output camera.

#include "engine/core/Math.h"

namespace engine {

struct CameraPose {
  Vec3 position{0.0f};                    // world units
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation; the camera looks along its +Z
  float fieldOfView = 60.0f;              // vertical, degrees

  /// Position and field of view lerped, rotation slerped; w in 0..1.
  static CameraPose Blend(const CameraPose& from, const CameraPose& to, float w) {
    CameraPose p;
    p.position = from.position + (to.position - from.position) * w;
    p.rotation = Math::Slerp(from.rotation, to.rotation, w);
    p.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    return p;
  }
};

}  // namespace engine
