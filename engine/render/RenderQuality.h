#pragma once
// How much the renderer spends on a frame: anti-aliasing, the shadow map and the resolution the
// 3D scene is drawn at. A ladder of steps runs from the full picture (step 0) to the cheapest
// one that still reads well; QualityController walks it from measured frame times.

#include <array>
#include <string>

#include "engine/core/EnumNames.h"

namespace engine {

struct RenderQuality {
  /// Multisample anti-aliasing samples of the scene; 0 for none.
  int msaaSamples = 4;
  /// Side of the shadow map in texels; 0 turns shadows off.
  int shadowMapSize = 1024;
  /// The scene's resolution as a fraction of the window's (1 = every pixel); the UI's overlays
  /// are drawn at the window's full resolution whatever this is.
  float resolutionScale = 1.0f;
  /// Shadow map look-ups per pixel: 4 (soft edges) or 1 (one filtered tap, a harder edge).
  int shadowTaps = 4;

  bool operator==(const RenderQuality& o) const {
    return msaaSamples == o.msaaSamples && shadowMapSize == o.shadowMapSize &&
           resolutionScale == o.resolutionScale && shadowTaps == o.shadowTaps;
  }
  bool operator!=(const RenderQuality& o) const { return !(*this == o); }

  /// The steps from the full picture (0) down; each one cheaper than the one before.
  static constexpr int kSteps = 6;
  static const std::array<RenderQuality, kSteps>& Ladder();
  /// Step 0: what the game asks for on a machine that can draw it.
  static RenderQuality Full() { return Ladder()[0]; }
  /// The step for a machine without a GPU: no MSAA, a shadow map of 512, every pixel.
  static constexpr int kLightStep = 2;
  static RenderQuality Light() { return Ladder()[kLightStep]; }
  /// "4x MSAA, shadow map 1024 (4 taps), scale 1.00".
  std::string Describe() const;
};

/// What picks the quality: pinned to full or light, or chosen from measured frame times.
enum class QualityMode { Full, Light, Auto };

}  // namespace engine

// As the command line writes them: "full", "light", "auto".
CHARGELOT_ENUM_NAMES(engine::QualityMode, {engine::QualityMode::Full, "full"}, {engine::QualityMode::Light, "light"},
                     {engine::QualityMode::Auto, "auto"});
