#pragma once
// Authored fields, declared once per type.
//
// A component or record lists its authored fields in one member template:
//
//   template <class V> void Reflect(V& v) {
//     v("speed", speed);
//     v("target", target);        // a Ref<T>: remapped into the copy on Instantiate
//     v("lots", carLots);         // a vector of records, each with its own Reflect
//   }
//
// The same declaration is walked by different visitors: the copy made by Instantiate (here), the
// data-file loader and saver and the level checker (engine/data). A visitor is called as
// v(name, field, extra...), where extras are optional hints the data layer understands.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

/// A field hint (v("outTangent", outTangent, InfinityAllowed{})): the data reader takes "Infinity"
/// and "-Infinity" for this number, which it refuses everywhere else. "NaN" is refused always.
struct InfinityAllowed {};

template <class T>
concept Reflectable = requires(T& t, int& visitor) { t.template Reflect<int>(visitor); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Maps objects of a template tree to their copies while Instantiate runs.
class RefRemap {
 public:
  void Add(const Object& from, Object& to) {
    _pairs.emplace_back(&from, &to);
    _sorted = false;
  }
  /// The copy of `from`, or nullptr when `from` is outside the copied tree.
  Object* Find(const Object* from) const {
    if (!_sorted) {
      // Each original is added once; sorted by address on the first look-up.
      std::sort(_pairs.begin(), _pairs.end());
      _sorted = true;
    }
    const auto it = std::lower_bound(_pairs.begin(), _pairs.end(), from,
                                     [](const auto& pair, const Object* key) { return pair.first < key; });
    return it != _pairs.end() && it->first == from ? it->second : nullptr;
  }
  /// Empties the map, keeping its memory for the next copy.
  void Clear() {
    _pairs.clear();
    _sorted = true;
  }

 private:
  mutable std::vector<std::pair<const Object*, Object*>> _pairs;
  mutable bool _sorted = true;
};

/// Rewrites every Ref inside `value` that points into the copied tree to point at the copy.
template <class T>
void RemapRefs(T& value, const RefRemap& remap);

namespace detail {
struct RemapVisitor {
  const RefRemap& remap;
  template <class T, class... Extra>
  void operator()(const char*, T& field, Extra&&...) {
    RemapRefs(field, remap);
  }
};
}  // namespace detail

template <class T>
void RemapRefs(T& value, const RefRemap& remap) {
  if constexpr (IsRef<T>::value) {
    if (Object* copy = remap.Find(value.Get())) {
      using Target = std::remove_pointer_t<decltype(value.Get())>;
      value = static_cast<Target*>(copy);
    }
  } else if constexpr (IsVector<T>::value) {
    for (auto&& element : value) RemapRefs(element, remap);
  } else if constexpr (Reflectable<T>) {
    detail::RemapVisitor v{remap};
    value.Reflect(v);
  }
}

/// Copies each authored field of one object onto the same field of another of the same type.
/// Fields are matched by their offset in the object, so the two must have the same dynamic type.
class CopyVisitor {
 public:
  CopyVisitor(const void* source, void* destination, const RefRemap& remap)
      : _source(static_cast<const char*>(source)), _destination(static_cast<char*>(destination)), _remap(remap) {}

  template <class T, class... Extra>
  void operator()(const char*, T& destinationField, Extra&&...) {
    const std::ptrdiff_t offset = reinterpret_cast<char*>(&destinationField) - _destination;
    const T& sourceField = *reinterpret_cast<const T*>(_source + offset);
    destinationField = sourceField;
    RemapRefs(destinationField, _remap);
  }

 private:
  const char* _source;
  char* _destination;
  const RefRemap& _remap;
};

/// What the engine knows of a component type: its name, how to make one, how to copy it.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// Copies the authored fields of `source` onto `destination` (same type).
  void (*copy)(const Component& source, Component& destination, const RefRemap& remap) = nullptr;
};

class ComponentRegistry {
 public:
  /// Registers T under `name`. A second registration of the same type or name is refused
  /// (returns false), so two types can never answer to one name in a data file.
  template <class T>
  static bool Register(std::string name) {
    ComponentType t;
    t.name = std::move(name);
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
    t.copy = [](const Component& source, Component& destination, const RefRemap& remap) {
      if constexpr (Reflectable<T>) {
        const T& s = static_cast<const T&>(source);
        T& d = static_cast<T&>(destination);
        CopyVisitor v(&s, &d, remap);
        d.Reflect(v);
      } else {
        (void)source, (void)destination, (void)remap;
      }
    };
    return Add(std::move(t));
  }

  static bool Add(ComponentType type);
  static const ComponentType* Find(std::type_index type);
  static const ComponentType* Find(std::string_view name);
  static const std::vector<std::unique_ptr<ComponentType>>& All();
};

}  // namespace engine
