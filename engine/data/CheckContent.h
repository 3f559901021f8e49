#pragma once
// `chargelot check-content`: every data file under the content folder, checked in one pass.

#include <filesystem>
#include <ostream>

namespace engine {

/// Loads every .json file under `contentRoot` (in path order): files with "objects" into a
/// throwaway scene, as never-running templates; any other .json file is parsed only. Writes each
/// fault as one line to `out`, then a summary line. Returns 0 when every file is sound, else 1.
int CheckContent(const std::filesystem::path& contentRoot, std::ostream& out);

}  // namespace engine
