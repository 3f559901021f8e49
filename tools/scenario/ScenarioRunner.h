#pragma once
// Plays a scenario against a running scene: feeds the pointer and keys through engine::Input,
// runs frames at the fixed frame time, and checks each expectation as it comes.

#include <iosfwd>

#include "engine/core/Scene.h"
#include "tools/scenario/Scenario.h"

namespace tools {

struct ScenarioOptions {
  float frameSeconds = 1.0f / 60.0f;
};

/// Runs every step, a frame at a time; prints "FILE:LINE: ..." for the first failed one and
/// returns false.
bool RunScenario(engine::Scene& scene, const Scenario& scenario, const ScenarioOptions& options,
                 std::ostream& out);

}  // namespace tools
