#pragma once
// The folder that authored data is read from, and the guard that keeps every resource path
// inside it. A path is written relative to the root with '/' ("cars/car-red.json"); ".." steps,
// absolute paths and symbolic links that lead out of the root are refused.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace engine {

class ContentRoot {
 public:
  /// A root at `folder` (need not exist yet; reads fail until it does).
  explicit ContentRoot(std::filesystem::path folder);

  /// The process-wide root: "content" under the working folder until SetDefault changes it.
  static const ContentRoot& Default();
  static void SetDefault(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return _folder; }

  /// The file `path` names inside the root, symbolic links followed. False, with `error` set
  /// (a sentence naming the path), when the path is malformed or leads outside the root.
  bool Resolve(std::string_view path, std::filesystem::path& resolved, std::string& error) const;
  /// Reads the whole file at `path` into `text`; false with `error` set when it is refused or
  /// cannot be read.
  bool ReadText(std::string_view path, std::string& text, std::string& error) const;
  /// Reads and parses the JSON file at `path`; syntax errors carry line and column.
  bool ReadJson(std::string_view path, Json& json, std::string& error) const;

  /// The form of `path` used as its name in messages and in the template cache
  /// ("cars//a/./b.json" -> "cars/a/b.json").
  static std::string Normalize(std::string_view path);

 private:
  std::filesystem::path _folder;
};

}  // namespace engine
