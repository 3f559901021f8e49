#include "engine/data/CheckContent.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/AudioJson.h"
#include "engine/data/ComponentFormats.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"

namespace engine {

int CheckContent(const std::filesystem::path& contentRoot, std::ostream& out) {
  std::vector<std::string> faults(ComponentFormats::RegistrationErrors());
  std::error_code ec;
  if (!std::filesystem::is_directory(contentRoot, ec)) {
    out << contentRoot.string() << ": not a folder\n";
    return 1;
  }
  std::vector<std::string> files;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(contentRoot, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
    files.push_back(it->path().lexically_relative(contentRoot).generic_string());
  }
  if (ec) faults.push_back(contentRoot.string() + ": cannot list the folder: " + ec.message());
  std::sort(files.begin(), files.end());

  const ContentRoot content(contentRoot);
  // Templates referenced by several files are loaded once, as the game would in one scene.
  Scene scene;
  for (const std::string& file : files) {
    Json json;
    std::string error;
    if (!content.ReadJson(file, json, error)) {
      faults.push_back(error.rfind(file, 0) == 0 ? error : file + ": " + error);
      continue;
    }
    if (!json.is_object() || !json.contains("objects")) continue;
    const LoadResult result = SceneFile::Check(scene, file, content);
    faults.insert(faults.end(), result.errors.begin(), result.errors.end());
  }
  // A clip that cannot be read lets the game play on silently; here it is a fault to fix.
  for (const std::string& fault : AudioClipFaults()) faults.push_back(fault);
  // A faulty template referenced from several files reports the same lines each time.
  std::set<std::string> seen;
  size_t count = 0;
  for (const std::string& fault : faults) {
    if (!seen.insert(fault).second) continue;
    out << fault << '\n';
    ++count;
  }
  out << "checked " << files.size() << " files under " << contentRoot.string() << ": " << count
      << (count == 1 ? " fault" : " faults") << '\n';
  return count == 0 ? 0 : 1;
}

}  // namespace engine
