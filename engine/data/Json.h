#pragma once
// The JSON of data files, and the extension point for types with a form of their own.
//
// A type that is not a plain value, a list or a Reflect record plugs into the data files by
// specialising JsonValue next to its own declaration:
//
//   template <>
//   struct engine::JsonValue<engine::Material> {
//     static void Read(const engine::Json& json, engine::Material& value, engine::DataReader& reader);
//     static engine::Json Write(const engine::Material& value, engine::DataWriter& writer);
//   };
//
// Read reports faults through reader.Error(...) (the reader adds file and JSON path) and may read
// nested values with reader.Read / reader.ReadField; Write returns the JSON form. A specialisation
// wins over every built-in form, so it must be visible wherever the type is reflected: declare it
// in the type's header.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

/// A JSON value that keeps object keys in file order (components are added in that order).
using Json = nlohmann::ordered_json;

class DataReader;
class DataWriter;

/// Specialise with Read and Write (see above) to give a type its own data-file form.
template <class T>
struct JsonValue {};

template <class T>
concept HasJsonValue = requires(const Json& json, T& value, const T& constValue, DataReader& reader,
                                DataWriter& writer) {
  JsonValue<T>::Read(json, value, reader);
  { JsonValue<T>::Write(constValue, writer) } -> std::convertible_to<Json>;
};

/// A named enum is a bitmask, written as a list of names, when it has an operator| that returns
/// the enum itself (flag enums define one; plain enums do not). Specialise to decide otherwise.
template <class E>
    struct EnumIsBitmask : std::bool_constant < requires(E a, E b) {
  { a | b } -> std::same_as<E>;
} > {};

/// Parses `text`; on a syntax error returns false and sets `error` to
/// "<fileName>: line L, column C: syntax error: <what was found>".
bool ParseJson(std::string_view fileName, std::string_view text, Json& out, std::string& error);

/// A short description of a JSON value for messages: numbers, bools and null as written, strings
/// quoted (cut when long), "an object" and "a list of N" for containers.
std::string DescribeJson(const Json& json);

/// `token` escaped for a JSON pointer ("~" as "~0", "/" as "~1").
std::string EscapePointerToken(std::string_view token);

}  // namespace engine
