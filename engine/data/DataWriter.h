#pragma once
// Writes reflected fields to JSON in the form DataReader reads: the inverse of the reader, field
// for field, so that load -> save -> load gives the same objects.

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/data/Json.h"
#include "engine/data/MathJson.h"

namespace engine {

class DataWriter {
 public:
  /// How references are written; the scene-file saver provides it.
  class References {
   public:
    virtual ~References() = default;
    /// "#id" for an object among those saved, {"template": path} for a loaded template root;
    /// otherwise reports through `writer` and returns null.
    virtual Json WriteObjectRef(const GameObject& target, DataWriter& writer) = 0;
  };

  /// `fileName` starts every message. Without `references`, a set reference is a fault.
  explicit DataWriter(std::string fileName, References* references = nullptr);

  /// The JSON form of `value`. Not const: records may prepare themselves (OnBeforeSerialize).
  template <class T>
  Json Write(T& value);
  /// A record or component as an object of its reflected fields; calls OnBeforeSerialize() first
  /// when it has one.
  template <class T>
  Json WriteRecord(T& record);

  /// Reports a fault at the current path: "<file>: <path>: <message>".
  void Error(std::string_view message);
  const std::vector<std::string>& errors() const { return _errors; }

  /// Appends a key or index to the path while it lives.
  class [[nodiscard]] Scope {
   public:
    Scope(DataWriter& writer, std::string_view token);
    ~Scope() { _writer._path.resize(_length); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DataWriter& _writer;
    size_t _length = 0;
  };
  Scope At(std::string_view key) { return Scope(*this, EscapePointerToken(key)); }
  Scope At(size_t index) { return Scope(*this, std::to_string(index)); }

 private:
  template <class T>
  Json WriteRef(const Ref<T>& value);
  Json WriteObject(const GameObject& target);
  void ReportSecondComponent(const GameObject& object, std::type_index type);

  std::string _fileName;
  References* _references = nullptr;
  std::string _path;
  std::vector<std::string> _errors;
};

namespace detail {

struct WriteVisitor {
  DataWriter& writer;
  Json& object;
  template <class T, class... Extra>
  void operator()(const char* name, T& field, Extra&&...) {
    DataWriter::Scope scope = writer.At(name);
    object[name] = writer.Write(field);
  }
};

template <class T>
inline constexpr bool kAlwaysFalseWrite = false;

}  // namespace detail

template <class T>
Json DataWriter::Write(T& value) {
  if constexpr (HasJsonValue<T>) {
    return JsonValue<T>::Write(value, *this);
  } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    // Doubles print in their shortest form already; only the values JSON has no number for differ.
    return std::isfinite(value) ? Json(static_cast<double>(value)) : FloatToJson(static_cast<float>(value));
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(NamedEnum<T>, "an enum in a data file needs CHARGELOT_ENUM_NAMES");
    if constexpr (EnumIsBitmask<T>::value) {
      // Each named flag that is wholly set, in declaration order; bits that no name covers
      // cannot be written.
      using U = std::underlying_type_t<T>;
      U rest = static_cast<U>(value);
      Json names = Json::array();
      for (const auto& [v, name] : EnumNames<T>::entries) {
        const U bits = static_cast<U>(v);
        if (bits != 0 && (rest & bits) == bits) {
          names.push_back(name);
          rest = static_cast<U>(rest & ~bits);
        }
      }
      if (rest != 0) Error("bits " + std::to_string(static_cast<uint64_t>(rest)) + " have no name");
      return names;
    } else {
      const std::string_view name = EnumToString(value);
      if (name.empty()) {
        Error("value " + std::to_string(static_cast<int64_t>(value)) + " has no name");
        return nullptr;
      }
      return Json(std::string(name));
    }
  } else if constexpr (IsRef<T>::value) {
    return WriteRef(value);
  } else if constexpr (IsVector<T>::value) {
    Json list = Json::array();
    for (size_t i = 0; i < value.size(); ++i) {
      Scope scope = At(i);
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        list.push_back(static_cast<bool>(value[i]));
      } else {
        list.push_back(Write(value[i]));
      }
    }
    return list;
  } else if constexpr (Reflectable<T>) {
    return WriteRecord(value);
  } else {
    static_assert(detail::kAlwaysFalseWrite<T>,
                  "this field type has no data-file form: specialise engine::JsonValue");
  }
}

template <class T>
Json DataWriter::WriteRecord(T& record) {
  if constexpr (requires { record.OnBeforeSerialize(); }) record.OnBeforeSerialize();
  Json object = Json::object();
  if constexpr (Reflectable<T>) {
    detail::WriteVisitor visitor{*this, object};
    record.Reflect(visitor);
  }
  return object;
}

template <class T>
Json DataWriter::WriteRef(const Ref<T>& value) {
  T* target = value.Get();
  if (!target) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return WriteObject(*target);
  } else {
    // A reference is written as its object; reading it back takes the object's first component
    // of the field's type, so a reference to a second one cannot be written.
    GameObject& object = target->gameObject();
    if (object.template GetComponent<T>() != target) {
      ReportSecondComponent(object, typeid(T));
      return nullptr;
    }
    return WriteObject(object);
  }
}

}  // namespace engine
