#pragma once
// Settings of the drawn world that belong to no object: the ambient light.
// One set for the process; a scene file writes them when it loads.

#include "engine/core/Math.h"

namespace engine {

class RenderSettings {
 public:
  /// Light that reaches every surface from everywhere, added to the lights' own.
  static Rgba ambientLight();
  static void SetAmbientLight(const Rgba& color);
  /// Back to the defaults (tests; a fresh start).
  static void Reset();
};

}  // namespace engine
