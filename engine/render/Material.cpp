/*
 * Keeps a material's values in one flat list, searched linearly by integer id. The overloads that
 * take a name turn it into an id through Shader::PropertyToID and then use the same lookup.
 * Getters go through Find, check the stored kind and fall back to a default, so reading adds no
 * entry; setters go through Slot, which finds or appends the entry and switches its kind. Ids are
 * not saved, so a loaded material needs OnAfterDeserialize before its values can be looked up.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace engine {
namespace {

bool IsNumber(MaterialPropertyType t) {
  return t == MaterialPropertyType::Float || t == MaterialPropertyType::Int;
}
bool IsVector(MaterialPropertyType t) {
  return t == MaterialPropertyType::Vector || t == MaterialPropertyType::Color;
}

// An Int is read from intValue, which stays exact where the float copy in value.x may have been
// rounded.
float AsFloat(const MaterialProperty& p) {
  return p.type == MaterialPropertyType::Int ? static_cast<float>(p.intValue) : p.value.x;
}

const Vec4 kDefaultTexture{0.0f, 0.0f, 1.0f, 1.0f};  // offset (0, 0), scale (1, 1)

}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

// The pointer leads into the vector, so it holds only until an entry is added or the list is
// cleared.
const MaterialProperty* Material::Find(int id) const {
  for (const MaterialProperty& p : _properties)
    if (p.id == id) return &p;
  return nullptr;
}

// The returned reference can dangle once another entry is appended, so callers write through it at
// once.
MaterialProperty& Material::Slot(int id, MaterialPropertyType type) {
  for (MaterialProperty& p : _properties) {
    if (p.id != id) continue;
    if (p.type != type) {
      // A property that changes kind starts from that kind's defaults.
      const bool wasTexture = p.type == MaterialPropertyType::Texture;
      p.type = type;
      // Without this, a colour (1, 0, 0, 1) turned into a texture would read as offset (1, 0) and
      // scale (0, 1). The setters of the other kinds overwrite the whole value themselves.
      if (type == MaterialPropertyType::Texture && !wasTexture) p.value = kDefaultTexture;
      // Otherwise the old path would reappear if the property became a texture again through
      // SetTextureOffset or SetTextureScale, which set no path.
      if (type != MaterialPropertyType::Texture) p.texture.clear();
    }
    return p;
  }
  MaterialProperty& p = _properties.emplace_back();
  // The name is stored because it is what gets saved, and the id is rebuilt from it.
  p.name = Shader::PropertyName(id);
  p.id = id;
  p.type = type;
  if (type == MaterialPropertyType::Texture) p.value = kDefaultTexture;
  return p;
}

// ---- float ----
float Material::GetFloat(std::string_view property) const {
  return GetFloat(Shader::PropertyToID(property));
}
float Material::GetFloat(int id) const {
  const MaterialProperty* p = Find(id);
  return p && IsNumber(p->type) ? AsFloat(*p) : 0.0f;
}
void Material::SetFloat(std::string_view property, float value) {
  SetFloat(Shader::PropertyToID(property), value);
}
void Material::SetFloat(int id, float value) {
  // An old intValue may stay behind; the getters look at it only when the type is Int.
  Slot(id, MaterialPropertyType::Float).value = Vec4(value, 0.0f, 0.0f, 0.0f);
}

// ---- int ----
int Material::GetInt(std::string_view property) const {
  return GetInt(Shader::PropertyToID(property));
}
int Material::GetInt(int id) const {
  const MaterialProperty* p = Find(id);
  if (!p || !IsNumber(p->type)) return 0;
  // A float is cut toward zero: 2.9 reads as 2 and -2.9 as -2.
  return p->type == MaterialPropertyType::Int ? p->intValue : static_cast<int>(p->value.x);
}
void Material::SetInt(std::string_view property, int value) {
  SetInt(Shader::PropertyToID(property), value);
}
void Material::SetInt(int id, int value) {
  MaterialProperty& p = Slot(id, MaterialPropertyType::Int);
  p.intValue = value;
  // Mirrors the integer as a float and clears components left by an earlier kind. Above 16777216
  // the mirror may round.
  p.value = Vec4(static_cast<float>(value), 0.0f, 0.0f, 0.0f);
}

// ---- vector and colour ----
Vec4 Material::GetVector(std::string_view property) const {
  return GetVector(Shader::PropertyToID(property));
}
Vec4 Material::GetVector(int id) const {
  const MaterialProperty* p = Find(id);
  // A texture also keeps its offset and scale in value, but the kind check makes it read as zero
  // here.
  return p && IsVector(p->type) ? p->value : Vec4(0.0f);
}
void Material::SetVector(std::string_view property, const Vec4& value) {
  SetVector(Shader::PropertyToID(property), value);
}
void Material::SetVector(int id, const Vec4& value) {
  Slot(id, MaterialPropertyType::Vector).value = value;
}

Rgba Material::GetColor(std::string_view property) const {
  return GetColor(Shader::PropertyToID(property));
}
Rgba Material::GetColor(int id) const {
  return Rgba(GetVector(id));
}
void Material::SetColor(std::string_view property, const Rgba& value) {
  SetColor(Shader::PropertyToID(property), value);
}
void Material::SetColor(int id, const Rgba& value) {
  Slot(id, MaterialPropertyType::Color).value = value.ToVec4();
}

Rgba Material::color() const {
  // The id is looked up on the first call only and reused by every material after that.
  static const int kColor = Shader::PropertyToID("_Color");
  return GetColor(kColor);
}
void Material::SetColor(const Rgba& value) {
  static const int kColor = Shader::PropertyToID("_Color");
  SetColor(kColor, value);
}

// ---- texture ----
const std::string& Material::GetTexture(std::string_view property) const {
  // The function returns a reference, so the empty result needs a string that outlives the call.
  static const std::string none;
  const MaterialProperty* p = Find(Shader::PropertyToID(property));
  return p && p->type == MaterialPropertyType::Texture ? p->texture : none;
}
void Material::SetTexture(std::string_view property, std::string path) {
  // Replacing the path of an existing texture keeps its offset and scale.
  Slot(Shader::PropertyToID(property), MaterialPropertyType::Texture).texture = std::move(path);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  return GetTextureOffset(Shader::PropertyToID(property));
}
Vec2 Material::GetTextureOffset(int id) const {
  const MaterialProperty* p = Find(id);
  return p && p->type == MaterialPropertyType::Texture ? Vec2(p->value.x, p->value.y) : Vec2(0.0f);
}
void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
  SetTextureOffset(Shader::PropertyToID(property), offset);
}
void Material::SetTextureOffset(int id, const Vec2& offset) {
  // On a missing property this creates a texture with an empty path and scale (1, 1); only the
  // offset half of value is then written.
  MaterialProperty& p = Slot(id, MaterialPropertyType::Texture);
  p.value.x = offset.x;
  p.value.y = offset.y;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  return GetTextureScale(Shader::PropertyToID(property));
}
Vec2 Material::GetTextureScale(int id) const {
  const MaterialProperty* p = Find(id);
  // The fallback is 1 because a scale of zero would collapse all texture coordinates onto one
  // point.
  return p && p->type == MaterialPropertyType::Texture ? Vec2(p->value.z, p->value.w) : Vec2(1.0f);
}
void Material::SetTextureScale(std::string_view property, const Vec2& scale) {
  SetTextureScale(Shader::PropertyToID(property), scale);
}
void Material::SetTextureScale(int id, const Vec2& scale) {
  MaterialProperty& p = Slot(id, MaterialPropertyType::Texture);
  p.value.z = scale.x;
  p.value.w = scale.y;
}

// ---- presence ----
bool Material::HasProperty(std::string_view property) const {
  return HasProperty(Shader::PropertyToID(property));
}
bool Material::HasProperty(int id) const {
  return Find(id) != nullptr;
}
bool Material::HasFloat(std::string_view property) const {
  const MaterialProperty* p = Find(Shader::PropertyToID(property));
  return p && IsNumber(p->type);
}
bool Material::HasInt(std::string_view property) const {
  return HasFloat(property);
}
bool Material::HasVector(std::string_view property) const {
  const MaterialProperty* p = Find(Shader::PropertyToID(property));
  return p && IsVector(p->type);
}
bool Material::HasColor(std::string_view property) const {
  return HasVector(property);
}
bool Material::HasTexture(std::string_view property) const {
  const MaterialProperty* p = Find(Shader::PropertyToID(property));
  return p && p->type == MaterialPropertyType::Texture;
}

void Material::OnAfterDeserialize() {
  // If loaded data repeats a name, both entries get the same id, and Find and Slot use the first.
  for (MaterialProperty& p : _properties) p.id = Shader::PropertyToID(p.name);
}

}  // namespace engine
