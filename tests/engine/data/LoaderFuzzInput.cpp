#include "tests/engine/data/LoaderFuzzInput.h"

#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "tests/engine/data/DataTestComponents.h"

namespace datatest {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

std::string CheckLoaderInput(std::string_view text) {
  const engine::ContentRoot content(FixturesFolder());
  engine::Scene scene;
  const engine::LoadResult first = engine::SceneFile::LoadText(scene, "fuzz.json", text, content);
  if (!first.ok()) {
    if (!first.roots.empty()) return "a failed load returned roots";
    if (scene.ObjectCount() != 0) return "a failed load left objects behind:\n" + Join(first.errors);
    for (const std::string& e : first.errors)
      if (e.empty()) return "an empty error message";
    return "";
  }
  const engine::SaveResult saved = engine::SceneFile::Save(first.roots);
  if (!saved.ok()) return "a loaded file did not save:\n" + Join(saved.errors);
  engine::Scene second;
  const engine::LoadResult again = engine::SceneFile::LoadText(second, "saved.json", saved.Text(), content);
  if (!again.ok()) return "the saved text did not load:\n" + Join(again.errors) + saved.Text();
  const engine::SaveResult resaved = engine::SceneFile::Save(again.roots);
  if (resaved.Text() != saved.Text())
    return "saving again changed the text:\n" + saved.Text() + "\n---\n" + resaved.Text();
  return "";
}

}  // namespace datatest
