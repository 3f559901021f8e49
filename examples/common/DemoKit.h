#pragma once
// What the small demo scenes share: a headless run with scripted taps that prints what the game
// logs, and quick builders for a screen canvas and its labels.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace Demos {

/// How a demo runs headless.
struct DemoRun {
  int frames = 300;
  float frameSeconds = 1.0f / 60.0f;  // real seconds per frame
  uint64_t seed = 1;
  /// Frames (1 = the first) in whose input a finger taps the middle of the screen: down and up
  /// fed just before the frame, so the touch Begins in it.
  std::vector<int> tapFrames;
};

/// Runs `scene` headless as `run` says and writes every line the game logs to `out`, prefixed
/// with the frame it was written in. Returns the number of frames run.
int RunDemoFrames(engine::Scene& scene, const DemoRun& run, std::ostream& out);

/// A screen-space canvas at the root of `scene`, laid out for 540 x 960 and scaled to keep that
/// whole on any window.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name);
/// A UI object under `parent`, centred on its parent's middle, `size` canvas units, `offset` from it.
engine::GameObject& MakeUIObject(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                 const engine::Vec2& offset, const engine::Vec2& size);
/// A centred label under `parent`: two lines' room, wrapped, shrunk to fit when longer.
engine::Text& MakeLabel(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                        const engine::Vec2& offset, const std::string& text, float fontSize = 36.0f);

}  // namespace Demos
