/*
 * Interns property names as integer ids and keeps the global shader values in a single Material.
 * Setters and getters forward to that Material, by name or by id, so both forms reach the same
 * table.
 */
#include "engine/render/Shader.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"

namespace engine {
namespace {

// With the transparent equal_to<>, this lets find() take a string_view without building a
// std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Function-local statics: ids may be asked for from static initialisers in other files.
struct PropertyNames {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names;
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

Material& GlobalTable() {
  static Material globals("Globals");
  return globals;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyNames& table = Names();
  const auto it = table.ids.find(name);
  if (it != table.ids.end()) return it->second;
  // Taken before the append, so the id is the name's index in `names`: the first name gets 0, the
  // next new one 1, and a repeat returns above with its old id. Entries must never be removed or
  // reordered.
  const int id = static_cast<int>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(std::string(name), id);
  return id;
}

// The reference points into a growing vector: interning a new name may move the strings, so copy
// the result to keep it. `none` is static so that the reference for an unknown id outlives the
// call.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  const PropertyNames& table = Names();
  if (id < 0 || id >= static_cast<int>(table.names.size())) return none;
  return table.names[static_cast<size_t>(id)];
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  GlobalTable().SetFloat(name, value);
}
void Shader::SetGlobalFloat(int id, float value) {
  GlobalTable().SetFloat(id, value);
}
float Shader::GetGlobalFloat(std::string_view name) {
  return GlobalTable().GetFloat(name);
}
float Shader::GetGlobalFloat(int id) {
  return GlobalTable().GetFloat(id);
}
void Shader::SetGlobalVector(std::string_view name, const Vec4& value) {
  GlobalTable().SetVector(name, value);
}
void Shader::SetGlobalVector(int id, const Vec4& value) {
  GlobalTable().SetVector(id, value);
}
Vec4 Shader::GetGlobalVector(std::string_view name) {
  return GlobalTable().GetVector(name);
}
Vec4 Shader::GetGlobalVector(int id) {
  return GlobalTable().GetVector(id);
}
void Shader::SetGlobalColor(std::string_view name, const Rgba& value) {
  GlobalTable().SetColor(name, value);
}
void Shader::SetGlobalColor(int id, const Rgba& value) {
  GlobalTable().SetColor(id, value);
}
Rgba Shader::GetGlobalColor(std::string_view name) {
  return GlobalTable().GetColor(name);
}
Rgba Shader::GetGlobalColor(int id) {
  return GlobalTable().GetColor(id);
}

const Material& Shader::Globals() {
  return GlobalTable();
}
// Names keep their ids, so ids cached in statics stay valid; "_Time" is gone until RenderSystem
// writes it again.
void Shader::ClearGlobals() {
  GlobalTable().ClearProperties();
}

}  // namespace engine
