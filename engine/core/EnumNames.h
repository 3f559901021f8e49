#pragma once
// Names of enumeration values, for data files and logs. Declare them next to the enum, at global
// scope:
//
//   CHARGELOT_ENUM_NAMES(engine::GradientMode, {engine::GradientMode::Blend, "Blend"},
//                                              {engine::GradientMode::Fixed, "Fixed"});

#include <optional>
#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;  // specialised by CHARGELOT_ENUM_NAMES

template <class E>
concept NamedEnum = requires { EnumNames<E>::entries; };

/// The name of `value`, or an empty view when it has none (a bitmask combination, say).
template <NamedEnum E>
std::string_view EnumToString(E value) {
  for (const auto& [v, name] : EnumNames<E>::entries)
    if (v == value) return name;
  return {};
}

/// The value named `name`, or nothing when no value has that name.
template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::entries)
    if (name == n) return v;
  return std::nullopt;
}

}  // namespace engine

#define CHARGELOT_ENUM_NAMES(E, ...)                                      \
  template <>                                                             \
  struct engine::EnumNames<E> {                                           \
    static constexpr std::pair<E, const char*> entries[] = {__VA_ARGS__}; \
  }
