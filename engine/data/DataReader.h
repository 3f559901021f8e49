#pragma once
// Reads JSON into reflected fields: plain values, enums by name, lists, records, references.
//
// One reader serves one file. It keeps the JSON pointer of the value being read, so that every
// message names the file and the place: "levels/level-07.json: /objects/3/components/
// CarStageController/targetVolts/2/volt: expected an integer, got \"6V\"". A fault never stops the
// read: the field keeps its value and the reader goes on, so that one pass reports every fault.
//
// Every number read is finite: "NaN" is refused, and so are "Infinity" and "-Infinity" except in a
// field marked InfinityAllowed (a curve key's slope, where infinity means a step). Numbers beyond
// the field's type ("1e39" for a float) are refused as out of range.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/data/Json.h"
#include "engine/data/MathJson.h"

namespace engine {

namespace detail {
struct ReadVisitor;
}

class DataReader {
 public:
  /// What references resolve against; the scene-file loader provides it.
  class References {
   public:
    virtual ~References() = default;
    /// The object with this "id" in the file being read, or nullptr.
    virtual GameObject* FindObject(std::string_view id) = 0;
    /// The root of the template file at `path` (relative to the content root), loaded once per
    /// scene. On failure reports through `reader` and returns nullptr.
    virtual GameObject* LoadTemplate(std::string_view path, DataReader& reader) = 0;
  };

  /// `fileName` starts every message. Without `references`, reference fields are refused.
  explicit DataReader(std::string fileName, References* references = nullptr);

  /// Reads `json` into `value`; faults are reported and leave `value` unchanged.
  template <class T>
  void Read(const Json& json, T& value);
  /// Reads `object[key]` into `value` when the key is present; a missing key keeps the value.
  template <class T>
  void ReadField(const Json& object, std::string_view key, T& value);
  /// Reads a JSON object into a record or component through its Reflect. Keys that are not
  /// reflected fields (nor in `reserved`) are faults. Calls OnAfterDeserialize() when it has one.
  template <class T>
  void ReadRecord(const Json& json, T& record, std::initializer_list<std::string_view> reserved = {});

  /// Reports a fault at the current path: "<file>: <path>: <message>".
  void Error(std::string_view message);
  /// Adds messages already formatted (those of a template file read on behalf of this one).
  void AddMessages(const std::vector<std::string>& messages);
  const std::vector<std::string>& errors() const { return _errors; }
  const std::string& fileName() const { return _fileName; }
  /// The JSON pointer of the value being read ("" at the top).
  const std::string& path() const { return _path; }

  /// Appends a key or index to the path while it lives.
  class [[nodiscard]] Scope {
   public:
    Scope(DataReader& reader, std::string_view token);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class DataReader;
    Scope(DataReader& reader, std::string path, bool replace);
    DataReader& _reader;
    size_t _length = 0;
    std::string _saved;  // the whole path, when this scope replaced it
    bool _replaced = false;
  };
  Scope At(std::string_view key) { return Scope(*this, EscapePointerToken(key)); }
  Scope At(size_t index) { return Scope(*this, std::to_string(index)); }
  /// Replaces the whole path while it lives (to come back to a value met earlier).
  Scope AtPath(std::string path) { return Scope(*this, std::move(path), true); }

 private:
  template <class T>
  void ReadList(const Json& json, T& list);
  template <class E>
  void ReadEnum(const Json& json, E& value);
  template <class T>
  void ReadRef(const Json& json, Ref<T>& value);

  bool ReadBool(const Json& json, bool& out);
  bool ReadSigned(const Json& json, int64_t min, int64_t max, int64_t& out);
  bool ReadUnsigned(const Json& json, uint64_t max, uint64_t& out);
  bool ReadNumber(const Json& json, double limit, double& out);
  bool ReadString(const Json& json, std::string& out);
  /// Index of the name `json` holds within `names`, or -1 after reporting the fault.
  int ReadName(const Json& json, const std::vector<std::string_view>& names);
  /// Resolves "#id", {"template": path} or null; false after reporting a fault.
  bool ResolveObject(const Json& json, GameObject*& out);
  void CheckFields(const Json& object, const std::vector<std::string_view>& fields,
                   std::initializer_list<std::string_view> reserved);
  void ReportMissingComponent(const GameObject& object, std::type_index type);

  std::string _fileName;
  References* _references = nullptr;
  std::string _path;
  std::vector<std::string> _errors;
  bool _truncated = false;
  // True while a field marked InfinityAllowed is read.
  bool _infinityAllowed = false;
  friend struct detail::ReadVisitor;
};

/// The name a data file uses for a component type ("Transform" for the transform).
std::string ComponentTypeName(std::type_index type);

namespace detail {

struct ReadVisitor {
  DataReader& reader;
  const Json& object;
  std::vector<std::string_view>& names;
  template <class T, class... Extra>
  void operator()(const char* name, T& field, Extra&&...) {
    names.emplace_back(name);
    constexpr bool infinite = (std::is_same_v<std::remove_cvref_t<Extra>, InfinityAllowed> || ...);
    const bool saved = reader._infinityAllowed;
    reader._infinityAllowed = infinite;
    reader.ReadField(object, name, field);
    reader._infinityAllowed = saved;
  }
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

template <class T>
void DataReader::Read(const Json& json, T& value) {
  if constexpr (HasJsonValue<T>) {
    JsonValue<T>::Read(json, value, *this);
  } else if constexpr (std::is_same_v<T, bool>) {
    ReadBool(json, value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    int64_t v = 0;
    if (ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
      value = static_cast<T>(v);
  } else if constexpr (std::is_integral_v<T>) {
    uint64_t v = 0;
    if (ReadUnsigned(json, std::numeric_limits<T>::max(), v)) value = static_cast<T>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = 0.0;
    if (ReadNumber(json, static_cast<double>(std::numeric_limits<T>::max()), v)) value = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    ReadString(json, value);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum in a data file needs CHARGELOT_ENUM_NAMES");
    ReadEnum(json, value);
  } else if constexpr (IsRef<T>::value) {
    ReadRef(json, value);
  } else if constexpr (IsVector<T>::value) {
    ReadList(json, value);
  } else if constexpr (Reflectable<T>) {
    ReadRecord(json, value);
  } else {
    static_assert(detail::kAlwaysFalse<T>,
                  "this field type has no data-file form: specialise engine::JsonValue");
  }
}

template <class T>
void DataReader::ReadField(const Json& object, std::string_view key, T& value) {
  if (!object.is_object()) return;
  const auto it = object.find(key);
  if (it == object.end()) return;
  Scope scope = At(key);
  Read(*it, value);
}

template <class T>
void DataReader::ReadRecord(const Json& json, T& record, std::initializer_list<std::string_view> reserved) {
  if (!json.is_object()) {
    Error("expected an object {...}, got " + DescribeJson(json));
    return;
  }
  std::vector<std::string_view> names;
  if constexpr (Reflectable<T>) {
    detail::ReadVisitor visitor{*this, json, names};
    record.Reflect(visitor);
  }
  CheckFields(json, names, reserved);
  if constexpr (requires { record.OnAfterDeserialize(); }) record.OnAfterDeserialize();
}

template <class T>
void DataReader::ReadList(const Json& json, T& list) {
  if (!json.is_array()) {
    Error("expected a list [...], got " + DescribeJson(json));
    return;
  }
  using Element = typename T::value_type;
  T result;
  result.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    Element element{};
    Scope scope = At(i);
    Read(json[i], element);
    result.push_back(std::move(element));
  }
  list = std::move(result);
}

template <class E>
void DataReader::ReadEnum(const Json& json, E& value) {
  std::vector<std::string_view> names;
  for (const auto& entry : EnumNames<E>::entries) names.emplace_back(entry.second);
  if constexpr (EnumIsBitmask<E>::value) {
    using U = std::underlying_type_t<E>;
    if (json.is_string()) {
      const int index = ReadName(json, names);
      if (index >= 0) value = EnumNames<E>::entries[index].first;
      return;
    }
    if (!json.is_array()) {
      Error("expected a list of names [\"...\"], got " + DescribeJson(json));
      return;
    }
    U bits = 0;
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i) {
      Scope scope = At(i);
      const int index = ReadName(json[i], names);
      if (index < 0) {
        ok = false;
      } else {
        bits = static_cast<U>(bits | static_cast<U>(EnumNames<E>::entries[index].first));
      }
    }
    if (ok) value = static_cast<E>(bits);
  } else {
    const int index = ReadName(json, names);
    if (index >= 0) value = EnumNames<E>::entries[index].first;
  }
}

template <class T>
void DataReader::ReadRef(const Json& json, Ref<T>& value) {
  GameObject* object = nullptr;
  if (!ResolveObject(json, object)) return;
  if (!object) {
    value.Reset();
  } else if constexpr (std::is_same_v<T, GameObject>) {
    value = object;
  } else if constexpr (std::is_same_v<T, Transform>) {
    value = &object->transform();
  } else {
    static_assert(std::is_base_of_v<Component, T>, "a reference field holds a GameObject or a component");
    if (T* component = object->GetComponent<T>()) {
      value = component;
    } else {
      ReportMissingComponent(*object, typeid(T));
    }
  }
}

}  // namespace engine
