/*
 * Keeps loaded template roots in a flat list, searched linearly by key or by root address. Add
 * replaces whatever entry held the same key, so a key lookup has at most one match.
 */
#include "engine/data/TemplateCache.h"

#include <algorithm>

namespace engine {

TemplateCache::TemplateCache(Scene& scene) {
  (void)scene;
}

GameObject* TemplateCache::Find(const std::string& key) const {
  for (const Entry& e : _entries)
    if (e.key == key) return e.root.Get();
  return nullptr;
}

void TemplateCache::Add(std::string key, std::string path, GameObject& root) {
  // Has to come before the push below, which moves key away.
  Remove(key);
  _entries.push_back(Entry{std::move(key), std::move(path), Ref<GameObject>(root)});
}

void TemplateCache::Remove(const std::string& key) {
  _entries.erase(
      std::remove_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.key == key; }),
      _entries.end());
}

const std::string* TemplateCache::PathOf(const GameObject& root) const {
  for (const Entry& e : _entries)
    if (e.root.Get() == &root) return &e.path;
  return nullptr;
}

}  // namespace engine
