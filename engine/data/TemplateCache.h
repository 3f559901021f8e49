#pragma once
// The template files a scene has loaded, each once: a reference {"template": "cars/car-red.json"}
// met again in any later file of the same scene gets the same template root.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class TemplateCache final : public SceneSystem {
 public:
  explicit TemplateCache(Scene& scene);

  /// The cached template root of the resolved file `key`, or nullptr (also once it is destroyed).
  GameObject* Find(const std::string& key) const;
  /// Enters a loaded template; `path` is its name relative to the content root.
  void Add(std::string key, std::string path, GameObject& root);
  void Remove(const std::string& key);
  /// The content path of the template whose root is `root`, or nullptr when it came from no file.
  const std::string* PathOf(const GameObject& root) const;

  /// Template files being loaded right now, outermost first, as (key, path): a file that is
  /// already on this list when it is referenced again closes a cycle.
  std::vector<std::pair<std::string, std::string>>& loading() { return _loading; }

 private:
  struct Entry {
    std::string key;
    std::string path;
    Ref<GameObject> root;
  };
  std::vector<Entry> _entries;
  std::vector<std::pair<std::string, std::string>> _loading;
};

}  // namespace engine
