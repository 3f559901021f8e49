/*
 * Puts one text through load, save, reload and save again, and returns the first broken rule as a
 * message, or an empty string. A refused text is checked for leftovers and usable messages and
 * goes no further. An accepted one is judged by comparing the two saved files, not the original
 * text, because the input may be written differently from what the saver produces.
 */
#include "tests/engine/data/LoaderFuzzInput.h"

#include "engine/core/Math.h"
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

// Makes sure that the three conversions to float in Compare cannot fail on a value of another
// kind.
bool IsEulerTriple(const engine::Json& json) {
  if (!json.is_array() || json.size() != 3) return false;
  for (const auto& v : json)
    if (!v.is_number()) return false;
  return true;
}

/// Compares two saved files: rotations by the angle between them, everything else exactly.
/// Near gimbal lock (x near +-90 degrees) a float quaternion does not pin its Euler angles down, so
/// the same rotation may be written with other angles on the next save.
std::string Compare(const engine::Json& a, const engine::Json& b, const std::string& path) {
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return path + ": different fields";
    auto i = a.begin();
    auto j = b.begin();
    // The sizes are equal, so j needs no end test of its own. Fields are paired by position and
    // their names compared at each step.
    for (; i != a.end(); ++i, ++j) {
      if (i.key() != j.key()) return path + ": field " + i.key() + " against " + j.key();
      const std::string at = path + "/" + i.key();
      if ((i.key() == "localRotation" || i.key() == "rotation") && IsEulerTriple(*i) && IsEulerTriple(*j)) {
        const engine::Quat qa =
            engine::Math::Euler(i->at(0).get<float>(), i->at(1).get<float>(), i->at(2).get<float>());
        const engine::Quat qb =
            engine::Math::Euler(j->at(0).get<float>(), j->at(1).get<float>(), j->at(2).get<float>());
        // Written as a negated less-than so that a NaN angle counts as a difference; a plain
        // greater-or-equal test would let it pass.
        if (!(engine::Math::Angle(qa, qb) < 0.01f)) return at + ": " + i->dump() + " against " + j->dump();
        continue;
      }
      const std::string inner = Compare(*i, *j, at);
      if (!inner.empty()) return inner;
    }
    return "";
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return path + ": lists of different lengths";
    for (size_t k = 0; k < a.size(); ++k) {
      const std::string inner = Compare(a[k], b[k], path + "/" + std::to_string(k));
      if (!inner.empty()) return inner;
    }
    return "";
  }
  return a == b ? "" : path + ": " + a.dump() + " against " + b.dump();
}

}  // namespace

std::string CheckLoaderInput(std::string_view text) {
  const engine::ContentRoot content(FixturesFolder());
  engine::Scene scene;
  const engine::LoadResult first = engine::SceneFile::LoadText(scene, "fuzz.json", text, content);
  if (!first.ok()) {
    if (!first.roots.empty()) return "a failed load returned roots";
    // The scene was new, so any object still counted here was left by the failed load, templates
    // included.
    if (scene.ObjectCount() != 0) return "a failed load left objects behind:\n" + Join(first.errors);
    for (const std::string& e : first.errors)
      if (e.empty()) return "an empty error message";
    return "";
  }
  const engine::SaveResult saved = engine::SceneFile::Save(first.roots);
  if (!saved.ok()) return "a loaded file did not save:\n" + Join(saved.errors);
  // A second scene keeps the reload from finding objects or templates of the first.
  engine::Scene second;
  const engine::LoadResult again = engine::SceneFile::LoadText(second, "saved.json", saved.Text(), content);
  if (!again.ok()) return "the saved text did not load:\n" + Join(again.errors) + saved.Text();
  const engine::SaveResult resaved = engine::SceneFile::Save(again.roots);
  const std::string change = Compare(saved.json, resaved.json, "");
  if (!change.empty()) return "saving again changed " + change + "\n" + saved.Text();
  return "";
}

}  // namespace datatest
