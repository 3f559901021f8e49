#pragma once
// `chargelot bench NAME`: whole-process figures for the engine workloads (W0 empty scene, W1
// tweens, W2 updates, W3 trigger sweep) and for the bot playing every level ("levels").

#include <iosfwd>
#include <string>

namespace tools {

/// Runs the workload `name` ("W0".."W3", "levels"; empty runs them all) and prints its figures.
/// Returns 0, or 2 for an unknown name.
int RunBench(const std::string& name, std::ostream& out);

}  // namespace tools
