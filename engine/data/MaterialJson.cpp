/*
 * Converts shared materials and meshes to and from their data-file form. A material is null, a
 * path or an object in place: a path goes through LoadMaterialFile, which keeps one shared
 * material per file, and an object is read into a new material by ReadMaterialObject. Writing
 * searches the same table of loaded files, so a material that came from a file goes out as its
 * path and another one in full. Meshes have no form but null.
 */
#include "engine/data/MaterialJson.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/data/ContentRoot.h"
#include "engine/data/DataReader.h"
#include "engine/data/DataWriter.h"

namespace engine {
namespace {

// Holds a share of each material loaded, so it outlives its last user until ClearMaterialFiles.
// Keys are normalized paths, and only files read without a fault are entered.
struct MaterialFiles {
  std::map<std::string, std::shared_ptr<Material>> byPath;
};

// The table is built on the first call, so it does not depend on the order in which globals are
// initialised. Access to the map takes no lock.
MaterialFiles& Files() {
  static MaterialFiles files;
  return files;
}

// ReadMaterialObject reports a key that is not listed here, so a new field needs an entry as well
// as the code that reads it.
const char* const kKeys[] = {"name", "shader", "color", "floats", "ints", "colors", "vectors", "textures"};

// Size 4 accepts three or four numbers; another size needs exactly that many. On failure `out` is
// untouched.
bool ReadVec(const Json& json, int size, Vec4& out) {
  if (!json.is_array() || static_cast<int>(json.size()) < (size == 4 ? 3 : size) ||
      static_cast<int>(json.size()) > size)
    return false;
  // The defaults fill what the list leaves out: [1, 2, 3] with size 4 gives (1, 2, 3, 1).
  float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < json.size(); ++i) {
    // A number beyond a float ("1e39") would become infinite.
    if (!json[i].is_number() || !(std::fabs(json[i].get<double>()) <= std::numeric_limits<float>::max()))
      return false;
    v[i] = json[i].get<float>();
  }
  out = Vec4(v[0], v[1], v[2], v[3]);
  return true;
}

// Reads the in-place form into `m`; returns false when a fault was reported.
bool ReadMaterialObject(const Json& json, Material& m, DataReader& reader) {
  if (!json.is_object()) {
    reader.Error("expected a material: a material file path, an object or null");
    return false;
  }
  bool ok = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known |= it.key() == k;
    if (!known) {
      auto scope = reader.At(it.key());
      reader.Error("unknown material field \"" + it.key() + "\"");
      ok = false;
    }
  }
  reader.ReadField(json, "name", m.name);
  reader.ReadField(json, "shader", m.shader);
  if (json.contains("color")) {
    // Starts from the present colour, so a refused value sets the same colour again.
    Rgba c = m.color();
    reader.ReadField(json, "color", c);
    m.SetColor(c);
  }
  // Runs `readOne` on each entry of one property table, with the path at /<key>/<name>. An absent
  // table is no fault, and a bad entry clears `ok` but lets the remaining entries be read, so one
  // pass reports them too.
  auto each = [&](const char* key, auto&& readOne) {
    if (!json.contains(key)) return;
    auto scope = reader.At(key);
    const Json& table = json[key];
    if (!table.is_object()) {
      reader.Error("expected an object of property names");
      ok = false;
      return;
    }
    for (auto it = table.begin(); it != table.end(); ++it) {
      auto inner = reader.At(it.key());
      if (!readOne(it.key(), it.value())) ok = false;
    }
  };
  each("floats", [&](const std::string& name, const Json& v) {
    // Read returns nothing, so a fault shows only as a longer error list: two messages before and
    // three after means this value was refused and must not be set.
    const size_t faults = reader.errors().size();
    float value = 0.0f;
    reader.Read(v, value);
    if (reader.errors().size() != faults) return false;
    m.SetFloat(name, value);
    return true;
  });
  each("ints", [&](const std::string& name, const Json& v) {
    const size_t faults = reader.errors().size();
    int value = 0;
    reader.Read(v, value);
    if (reader.errors().size() != faults) return false;
    m.SetInt(name, value);
    return true;
  });
  each("colors", [&](const std::string& name, const Json& v) {
    Rgba c;
    // A throwaway reader takes the colour reader's own messages, and one message naming both
    // accepted forms is reported at the real path instead.
    DataReader probe(reader.fileName());
    probe.Read(v, c);
    if (!probe.errors().empty())
      return reader.Error("expected a colour: [r, g, b(, a)] or \"#rrggbb[aa]\""), false;
    m.SetColor(name, c);
    return true;
  });
  each("vectors", [&](const std::string& name, const Json& v) {
    Vec4 out{0.0f};
    if (!ReadVec(v, 4, out)) return reader.Error("expected a vector of 3 or 4 numbers"), false;
    m.SetVector(name, out);
    return true;
  });
  each("textures", [&](const std::string& name, const Json& v) {
    if (!v.is_object()) return reader.Error("expected {\"path\", \"offset\", \"scale\"}"), false;
    // Each part is optional. The path is set before offset and scale are checked, so a fault can
    // leave the material half filled; callers therefore read into a fresh material and drop it on
    // false.
    if (v.contains("path")) {
      if (!v["path"].is_string()) return reader.Error("expected a texture path"), false;
      m.SetTexture(name, v["path"].get<std::string>());
    }
    Vec4 two{0.0f};
    if (v.contains("offset")) {
      if (!ReadVec(v["offset"], 2, two)) return reader.Error("expected an offset [x, y]"), false;
      m.SetTextureOffset(name, Vec2(two.x, two.y));
    }
    if (v.contains("scale")) {
      if (!ReadVec(v["scale"], 2, two)) return reader.Error("expected a scale [x, y]"), false;
      m.SetTextureScale(name, Vec2(two.x, two.y));
    }
    return true;
  });
  return ok;
}

Json WriteMaterialObject(const Material& m) {
  Json out = Json::object();
  if (!m.name.empty()) out["name"] = m.name;
  out["shader"] = m.shader;
  // Indexing creates a table at its first property, so a material without ints, for example, gets
  // no "ints" key.
  for (const MaterialProperty& p : m.properties()) {
    switch (p.type) {
      case MaterialPropertyType::Float:
        out["floats"][p.name] = p.value.x;
        break;
      case MaterialPropertyType::Int:
        out["ints"][p.name] = p.intValue;
        break;
      case MaterialPropertyType::Vector:
        out["vectors"][p.name] = Json::array({p.value.x, p.value.y, p.value.z, p.value.w});
        break;
      case MaterialPropertyType::Color:
        out["colors"][p.name] = Json::array({p.value.x, p.value.y, p.value.z, p.value.w});
        break;
      case MaterialPropertyType::Texture: {
        Json t = Json::object();
        if (!p.texture.empty()) t["path"] = p.texture;
        // One vector carries both pairs: an offset of (0.5, 0) and a scale of (2, 2) are held as
        // (0.5, 0, 2, 2).
        t["offset"] = Json::array({p.value.x, p.value.y});
        t["scale"] = Json::array({p.value.z, p.value.w});
        out["textures"][p.name] = t;
        break;
      }
    }
  }
  return out;
}

}  // namespace

// Callers whose paths normalize alike get the same object, so a change made through one is seen by
// the others. A failure is not remembered, and the next call reads the file again.
std::shared_ptr<Material> LoadMaterialFile(const std::string& path, std::string& error) {
  MaterialFiles& files = Files();
  const std::string key = ContentRoot::Normalize(path);
  if (auto it = files.byPath.find(key); it != files.byPath.end()) return it->second;
  Json json;
  if (!ContentRoot::Default().ReadJson(key, json, error)) return nullptr;
  auto material = std::make_shared<Material>();
  // A reader of its own makes messages name the material file, with paths that start at its top.
  DataReader reader(key);
  ReadMaterialObject(json, *material, reader);
  if (!reader.errors().empty()) {
    // The loop takes an empty `error` to mean the first message, which gets no newline before it.
    error.clear();
    for (const std::string& e : reader.errors()) error += (error.empty() ? "" : "\n") + e;
    return nullptr;
  }
  if (material->name.empty()) material->name = key;
  files.byPath[key] = material;
  return material;
}

// Users keep the materials they hold, but Write no longer finds a path for those and writes them
// in full, and the next load of a path makes a new object.
void ClearMaterialFiles() {
  Files().byPath.clear();
}

void JsonValue<std::shared_ptr<Material>>::Read(const Json& json, std::shared_ptr<Material>& value,
                                                DataReader& reader) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  if (json.is_string()) {
    std::string error;
    std::shared_ptr<Material> m = LoadMaterialFile(json.get<std::string>(), error);
    if (!m) {
      // The faults inside the material file become one message at the place that names it, and
      // `value` keeps its old material.
      reader.Error("material file \"" + json.get<std::string>() + "\": " + error);
      return;
    }
    value = std::move(m);
    return;
  }
  auto material = std::make_shared<Material>();
  if (ReadMaterialObject(json, *material, reader)) value = std::move(material);
}

Json JsonValue<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& value, DataWriter&) {
  if (!value) return nullptr;
  // Matches by pointer, not by content: a copy of a loaded material is written in full, while
  // changes made to the loaded one itself are not written, only its path.
  for (const auto& [path, material] : Files().byPath)
    if (material == value) return path;
  return WriteMaterialObject(*value);
}

}  // namespace engine

namespace engine {

// Anything but null is reported and leaves the present mesh in place.
void JsonValue<std::shared_ptr<Mesh>>::Read(const Json& json, std::shared_ptr<Mesh>& value,
                                            DataReader& reader) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  reader.Error("expected null: mesh assets are not read from data files; use a shape");
}

Json JsonValue<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& value, DataWriter& writer) {
  // The fault does not stop the save; the field is written as null, which reads back as no mesh.
  if (value) writer.Error("a mesh made by code cannot be written to a data file; it is left out");
  return nullptr;
}

}  // namespace engine
