#pragma once
// `chargelot check-levels`: loads each level template with the main scene's tables and pointer,
// lists its authoring faults, checks that ground covers the screen under the game camera, and
// prints a plan that charges every car, or why there is none.

#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

/// The level files under the content folder's levels/, sorted ("levels/level-01.json", ...).
std::vector<std::string> DefaultLevelFiles();

/// Checks `files` (paths relative to the content folder; empty: DefaultLevelFiles()) against
/// scenes/main.json. Prints a report per level to `out`; returns 0 when every level is clean
/// and winnable, 1 otherwise.
int CheckLevels(const std::vector<std::string>& files, std::ostream& out);

}  // namespace tools
