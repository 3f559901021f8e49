#pragma once
// Templates that the game loads by path while it runs (the stage pieces), and their release.
//
// A template loaded here serves the builds that copy it; the copies never point back at it, so
// once a build is done the template is unused and UnloadUnusedAssets destroys it. A template the
// scene had loaded already (through its own files) is the scene's and is never released here.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

class ResourceAssets final : public engine::SceneSystem {
 public:
  explicit ResourceAssets(engine::Scene& scene) : _scene(scene) {}

  /// The scene's instance, made on first use.
  static ResourceAssets& Of(engine::Scene& scene) { return scene.System<ResourceAssets>(); }

  /// The template file at `path` inside the content folder, loaded when the scene does not hold
  /// it yet. nullptr, with `error` set, when the path is refused or the file is faulty. The root
  /// is good until the next UnloadUnusedAssets.
  engine::GameObject* LoadTemplate(std::string_view path, std::string& error);
  /// Destroys every template loaded here; returns how many went.
  int UnloadUnusedAssets();
  /// Templates loaded here and not yet released.
  int loadedCount() const;

 private:
  engine::Scene& _scene;
  std::vector<engine::Ref<engine::GameObject>> _loaded;
};
