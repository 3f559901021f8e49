#pragma once
// Materials in data files.
//
// A material field holds either the path of a material file inside content/ — loaded once, so
// every renderer that names the same file shares one asset, as a shared material should — or a
// material written in place:
//
//   "sharedMaterial": "materials/cable-red.json"
//   "sharedMaterial": {"shader": "Standard", "color": "#e84a3c",
//                      "floats": {"_Cutoff": 0.2}, "ints": {"isFast": 0},
//                      "colors": {"_EmissionColor": [0, 0, 0, 1]}, "vectors": {"_StartTime": [0, 0, 0, 0]},
//                      "textures": {"_MainTex": {"path": "textures/road.png", "offset": [0, 0], "scale": [1,
//                      1]}}}
//
// A material file holds the same object as the in-place form. null leaves the field empty.

#include <memory>
#include <string>

#include "engine/data/Json.h"
#include "engine/render/Material.h"

namespace engine {

class DataReader;
class DataWriter;

template <>
struct JsonValue<std::shared_ptr<Material>> {
  static void Read(const Json& json, std::shared_ptr<Material>& value, DataReader& reader);
  static Json Write(const std::shared_ptr<Material>& value, DataWriter& writer);
};

/// The material file at `path` (inside the default content root), loaded once per process.
/// On a fault returns nullptr and sets `error`.
std::shared_ptr<Material> LoadMaterialFile(const std::string& path, std::string& error);
/// Forgets the loaded material files (tests that change the content root).
void ClearMaterialFiles();

}  // namespace engine

#include "engine/render/Mesh.h"

namespace engine {

/// Mesh assets are made by code for now: a data file leaves the field empty (null) and draws one
/// of the built-in shapes. Keeping the field reflected lets Instantiate share the mesh.
template <>
struct JsonValue<std::shared_ptr<Mesh>> {
  static void Read(const Json& json, std::shared_ptr<Mesh>& value, DataReader& reader);
  static Json Write(const std::shared_ptr<Mesh>& value, DataWriter& writer);
};

}  // namespace engine
