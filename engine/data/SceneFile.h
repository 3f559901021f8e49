#pragma once
// Scene and template files: JSON that lists objects with their transforms, components and
// children (docs/content-format.md). Loading is all or nothing: on any fault every object made
// for the call is destroyed again, nothing new stays in the template cache, and the caller gets
// every message "<file>: <JSON path>: <what was expected>".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/Json.h"

namespace engine {

/// What a load made, or why it made nothing.
struct LoadResult {
  /// The root objects made, in file order (one for a template); empty when the load failed.
  /// Owned by the scene.
  std::vector<GameObject*> roots;
  /// Every fault found; empty on success.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

/// A saved object tree, or the faults that kept parts of it from being written.
struct SaveResult {
  Json json;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
  /// The JSON as a file's text, indented by two spaces.
  std::string Text() const;
};

class SceneFile {
 public:
  /// Loads the file at `path` (relative to the content root) as live objects at the scene root.
  /// Awake and OnEnable run after the whole file is built and every reference is set, object by
  /// object in file order; Start follows on the next frame.
  static LoadResult Load(Scene& scene, std::string_view path,
                         const ContentRoot& content = ContentRoot::Default());
  /// Loads live objects from `text`; `fileName` names it in messages. Template references are
  /// resolved in `content`.
  static LoadResult LoadText(Scene& scene, std::string_view fileName, std::string_view text,
                             const ContentRoot& content = ContentRoot::Default());
  /// The template held by the file at `path` (exactly one root object), loaded once per scene
  /// and cached by path; its components never run. roots[0] is the template root.
  static LoadResult LoadTemplate(Scene& scene, std::string_view path,
                                 const ContentRoot& content = ContentRoot::Default());
  /// A template (exactly one root object, its components never run) read from `text`, which
  /// `fileName` names in messages; not cached: the caller owns it and destroys it when done.
  /// Template references inside are resolved (and cached) in `content` as for a file.
  static LoadResult LoadTemplateText(Scene& scene, std::string_view fileName, std::string_view text,
                                     const ContentRoot& content = ContentRoot::Default());
  /// Loads every root of the file as a never-running template, without caching the file itself:
  /// the content checker's way to look at a file without knowing how the game will use it.
  static LoadResult Check(Scene& scene, std::string_view path, const ContentRoot& content);

  /// Writes `roots` and everything under them as a scene file. A reference to an object among
  /// them becomes "#id" (ids are made from names as needed), one to a template loaded from a
  /// file becomes {"template": path}; any other reference is a fault. Records get their
  /// OnBeforeSerialize() first, so this is not const.
  static SaveResult Save(const std::vector<GameObject*>& roots,
                         std::string_view fileName = "(saved objects)");
};

}  // namespace engine
