/*
 * Loads template files on request and remembers which ones it brought into the scene itself, so
 * that they can be destroyed together once a build has copied them. Ownership is decided at load
 * time, by asking the scene's template cache before loading.
 */
#include "game/Levels/ResourceAssets.h"

#include <filesystem>

#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TemplateCache.h"

engine::GameObject* ResourceAssets::LoadTemplate(std::string_view path, std::string& error) {
  const engine::ContentRoot& content = engine::ContentRoot::Default();
  std::filesystem::path file;
  if (!content.Resolve(path, file, error)) return nullptr;
  const engine::TemplateCache* cache = _scene.FindSystem<engine::TemplateCache>();
  // Must be asked before the load, which would blur whether the scene held the template already.
  const bool heldByScene = cache && cache->Find(file.string());
  const engine::LoadResult result = engine::SceneFile::LoadTemplate(_scene, path, content);
  if (!result.ok()) {
    error.clear();
    for (const std::string& line : result.errors) error += (error.empty() ? "" : "\n") + line;
    return nullptr;
  }
  engine::GameObject* root = result.roots.front();
  if (!heldByScene) {
    // A root is listed once, so the counts stay right when it is loaded again.
    bool known = false;
    for (const engine::Ref<engine::GameObject>& loaded : _loaded) known = known || loaded == root;
    if (!known) _loaded.emplace_back(root);
  }
  return root;
}

int ResourceAssets::UnloadUnusedAssets() {
  int released = 0;
  for (const engine::Ref<engine::GameObject>& loaded : _loaded) {
    // Templates never run, so destroying one at once is safe even inside a hook.
    if (engine::GameObject* root = loaded.Get()) {
      _scene.DestroyImmediate(*root);
      ++released;
    }
  }
  _loaded.clear();
  return released;
}

int ResourceAssets::loadedCount() const {
  int count = 0;
  for (const engine::Ref<engine::GameObject>& loaded : _loaded) count += loaded ? 1 : 0;
  return count;
}
