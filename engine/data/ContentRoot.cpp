/*
 * Maps a path written in a data file to a real file under one folder and reads it as text or JSON.
 * ReadJson calls ReadText, which calls Resolve, so a refused path ends the chain before a file is
 * opened and its error text reaches the caller. Resolve judges the path as written first, then
 * where it really leads on disk.
 */
#include "engine/data/ContentRoot.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

ContentRoot& DefaultRoot() {
  static ContentRoot root("content");
  return root;
}

// Compares whole path parts, not characters: "/data/content2/a" is not inside "/data/content",
// though the text begins the same. Both paths must already be canonical.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator on the root
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

ContentRoot::ContentRoot(std::filesystem::path folder) : _folder(std::move(folder)) {}

const ContentRoot& ContentRoot::Default() {
  return DefaultRoot();
}

void ContentRoot::SetDefault(std::filesystem::path folder) {
  // Assigns into the one static object, so references handed out earlier by Default() see the new
  // folder.
  DefaultRoot() = ContentRoot(std::move(folder));
}

std::string ContentRoot::Normalize(std::string_view path) {
  return std::filesystem::path(std::string(path)).lexically_normal().generic_string();
}

bool ContentRoot::Resolve(std::string_view path, std::filesystem::path& resolved, std::string& error) const {
  const std::string quoted = "\"" + std::string(path) + "\"";
  if (path.empty()) {
    error = "an empty path";
    return false;
  }
  for (const char c : path) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
      error = "path " + Json(std::string(path)).dump(-1, ' ', false, Json::error_handler_t::replace) +
              " holds a control character or a backslash; separate folders with '/'";
      return false;
    }
  }
  const std::filesystem::path relative(std::string{path});
  // On Windows "C:a" and "/a" are not absolute, yet each would replace part of the root when
  // joined to it, hence the two further tests.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    error = "path " + quoted + " is absolute; write it relative to the content folder";
    return false;
  }
  for (const auto& part : relative) {
    if (part == "..") {
      error = "path " + quoted + " steps out with \"..\"; write it from the content folder down";
      return false;
    }
  }
  std::error_code ec;
  const std::filesystem::path root =
      std::filesystem::weakly_canonical(std::filesystem::absolute(_folder, ec), ec);
  if (ec) {
    error = "content folder \"" + _folder.string() + "\" cannot be read: " + ec.message();
    return false;
  }
  // weakly_canonical follows every symbolic link that exists, so a link inside the root that
  // points elsewhere is caught here.
  const std::filesystem::path target = std::filesystem::weakly_canonical(root / relative, ec);
  if (ec) {
    error = "path " + quoted + " cannot be resolved: " + ec.message();
    return false;
  }
  if (!IsInside(target, root)) {
    error = "path " + quoted + " leads outside the content folder (through a symbolic link)";
    return false;
  }
  resolved = target;
  return true;
}

bool ContentRoot::ReadText(std::string_view path, std::string& text, std::string& error) const {
  std::filesystem::path file;
  if (!Resolve(path, file, error)) return false;
  std::error_code ec;
  // Resolve accepts a path whose last parts do not exist, so a missing file is first noticed here.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "file \"" + std::string(path) + "\" not found in the content folder";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file sets failbit on buffer, not on in, so it passes this test and gives empty text.
  if (!in.good() && !in.eof()) {
    error = "file \"" + std::string(path) + "\" cannot be read";
    return false;
  }
  text = buffer.str();
  return true;
}

bool ContentRoot::ReadJson(std::string_view path, Json& json, std::string& error) const {
  std::string text;
  if (!ReadText(path, text, error)) return false;
  return ParseJson(Normalize(path), text, json, error);
}

}  // namespace engine
