#pragma once
// `chargelot bench NAME [--count N]`: whole-process figures for the engine workloads (W0 empty
// scene, W1 tweens, W2 updates, W3 trigger sweep, teardown of a scene) and for the bot playing
// every level twice ("levels", with the heap allocations of its frames).

#include <iosfwd>
#include <string>

namespace tools {

/// Runs the workload `name` ("W0".."W3", "teardown", "levels"; empty runs them all) and prints
/// its figures. `count` sizes W1, W2 and teardown (objects, default 2,000) and W3 (rows of 20
/// triggers and 20 movers, default 10); 0 takes the defaults. Returns 0, 1 when a level was not
/// won, or 2 for an unknown name.
int RunBench(const std::string& name, int count, std::ostream& out);

}  // namespace tools
