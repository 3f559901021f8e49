#pragma once
// A material: the name of a shader and the named values it is drawn with.
//
// Materials are shared assets, held by std::shared_ptr<Material>: every renderer that points at
// one material shows a change made to it. The copy constructor makes an independent material
// (std::make_shared<Material>(*other)), which is how a renderer gets its own instance.
//
// Values come in kinds: float, int, vector, colour and texture (a resource path with an offset
// and a scale). Floats and ints read as each other, and so do vectors and colours (a colour is
// a vector (r, g, b, a)); a Set replaces whatever kind the property had. Reading a property the
// material lacks gives zero (a texture scale gives (1, 1)) and is not an error: shaders take
// their own defaults for such values.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

enum class MaterialPropertyType { Float, Int, Vector, Color, Texture };

/// One named value of a material, as it is stored and as a data file writes it.
struct MaterialProperty {
  std::string name;
  MaterialPropertyType type = MaterialPropertyType::Float;
  /// Float: x. Vector and colour: x, y, z, w. Texture: offset (x, y) and scale (z, w).
  Vec4 value{0.0f};
  int intValue = 0;
  std::string texture;  // texture only: resource path inside content/, empty for none
  int id = -1;          // Shader::PropertyToID(name); rebuilt after loading, not written

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("type", type);
    v("value", value);
    v("intValue", intValue);
    v("texture", texture);
  }
};

class Material {
 public:
  /// The material's own name, for logs and tools.
  std::string name;
  /// The name of the shader the GL renderer draws this material with.
  std::string shader;

  explicit Material(std::string shaderName = "Standard");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // ---- float ----
  float GetFloat(std::string_view property) const;
  float GetFloat(int id) const;
  void SetFloat(std::string_view property, float value);
  void SetFloat(int id, float value);
  // ---- int ----
  int GetInt(std::string_view property) const;
  int GetInt(int id) const;
  void SetInt(std::string_view property, int value);
  void SetInt(int id, int value);
  // ---- vector ----
  Vec4 GetVector(std::string_view property) const;
  Vec4 GetVector(int id) const;
  void SetVector(std::string_view property, const Vec4& value);
  void SetVector(int id, const Vec4& value);
  // ---- colour ----
  /// A colour property; a missing one reads as transparent black (0, 0, 0, 0).
  Rgba GetColor(std::string_view property) const;
  Rgba GetColor(int id) const;
  void SetColor(std::string_view property, const Rgba& value);
  void SetColor(int id, const Rgba& value);
  /// The main colour, "_Color".
  Rgba color() const;
  void SetColor(const Rgba& value);
  // ---- texture ----
  /// Texture resource path of a texture property ("_MainTex"), empty when none.
  const std::string& GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string path);
  /// Offset of the texture coordinates, in texture units; (0, 0) when not set.
  Vec2 GetTextureOffset(std::string_view property) const;
  Vec2 GetTextureOffset(int id) const;
  void SetTextureOffset(std::string_view property, const Vec2& offset);
  void SetTextureOffset(int id, const Vec2& offset);
  /// Tiling of the texture coordinates; (1, 1) when not set.
  Vec2 GetTextureScale(std::string_view property) const;
  Vec2 GetTextureScale(int id) const;
  void SetTextureScale(std::string_view property, const Vec2& scale);
  void SetTextureScale(int id, const Vec2& scale);

  // ---- presence ----
  /// True when the material has a value of any kind under this name.
  bool HasProperty(std::string_view property) const;
  bool HasProperty(int id) const;
  /// True when the property is a float or an int (the two read as each other).
  bool HasFloat(std::string_view property) const;
  bool HasInt(std::string_view property) const;
  /// True when the property is a vector or a colour (the two read as each other).
  bool HasVector(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  bool HasTexture(std::string_view property) const;

  /// Every value, in the order they were first set (the GL renderer uploads these).
  const std::vector<MaterialProperty>& properties() const { return _properties; }
  /// Removes every value.
  void ClearProperties() { _properties.clear(); }
  /// Makes room for `count` values, so that setting new ones up to that many allocates nothing.
  void ReserveProperties(size_t count) { _properties.reserve(count); }

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("shader", shader);
    v("properties", _properties);
  }
  /// Rebuilds the property ids after a loader wrote the properties directly.
  void OnAfterDeserialize();

 private:
  const MaterialProperty* Find(int id) const;
  /// The property with this id, made (of `type`) when missing; its kind becomes `type`.
  MaterialProperty& Slot(int id, MaterialPropertyType type);

  std::vector<MaterialProperty> _properties;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::MaterialPropertyType, {engine::MaterialPropertyType::Float, "Float"},
                     {engine::MaterialPropertyType::Int, "Int"},
                     {engine::MaterialPropertyType::Vector, "Vector"},
                     {engine::MaterialPropertyType::Color, "Color"},
                     {engine::MaterialPropertyType::Texture, "Texture"});
