#pragma once
// The table of component types that data files can name, with how to read and write each.
//
// Each component registers itself once, in its .cpp, at namespace scope:
//
//   CHARGELOT_COMPONENT(CarStageController, "CarStageController");
//
// That one line enters the type in core's ComponentRegistry (factory and the copy made by
// Instantiate) and in this table (load and save through the type's Reflect). Executables link
// the static libraries whole, so every registration runs before main.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/data/DataReader.h"
#include "engine/data/DataWriter.h"
#include "engine/data/AudioJson.h"     // audio clip fields of any component
#include "engine/data/MaterialJson.h"  // material fields of any component

namespace engine {

/// How one registered component type is read from and written to a data file.
struct ComponentFormat {
  std::string name;
  std::type_index type = typeid(void);
  /// Reads the component's fields from its JSON object ("enabled" is the loader's).
  void (*read)(Component& component, const Json& json, DataReader& reader) = nullptr;
  /// The component's fields as a JSON object.
  Json (*write)(Component& component, DataWriter& writer) = nullptr;
};

class ComponentFormats {
 public:
  /// Registers T under `name` here and in ComponentRegistry. A name or type registered twice is
  /// refused: returns false and the fault is kept in RegistrationErrors().
  template <class T>
  static bool Register(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "CHARGELOT_COMPONENT takes a component type");
    static_assert(std::is_default_constructible_v<T>,
                  "a component made from data files needs a default constructor");
    if (!ComponentRegistry::Register<T>(name)) {
      AddRegistrationError(std::string("component type \"") + name + "\" is registered twice");
      return false;
    }
    ComponentFormat format;
    format.name = name;
    format.type = typeid(T);
    format.read = [](Component& component, const Json& json, DataReader& reader) {
      reader.ReadRecord(json, static_cast<T&>(component), {"enabled"});
    };
    format.write = [](Component& component, DataWriter& writer) {
      return writer.WriteRecord(static_cast<T&>(component));
    };
    Add(std::move(format));
    return true;
  }

  /// The format registered under `name`, or nullptr.
  static const ComponentFormat* Find(std::string_view name);
  /// The format of a component type, or nullptr when it is not registered.
  static const ComponentFormat* Find(std::type_index type);
  /// Every registered format, in registration order.
  static const std::vector<std::unique_ptr<ComponentFormat>>& All();
  /// Faults found while the registrations ran (duplicate names); check-content reports them.
  static const std::vector<std::string>& RegistrationErrors();

 private:
  static void Add(ComponentFormat format);
  static void AddRegistrationError(std::string message);
};

}  // namespace engine

#define CHARGELOT_DATA_CONCAT_INNER(a, b) a##b
#define CHARGELOT_DATA_CONCAT(a, b) CHARGELOT_DATA_CONCAT_INNER(a, b)

/// Registers a component type under the name data files use for it. Place once in the type's
/// .cpp at namespace scope; the registration runs during static initialisation.
#define CHARGELOT_COMPONENT(Type, Name)                                                     \
  [[maybe_unused]] static const bool CHARGELOT_DATA_CONCAT(chargelotComponent_, __LINE__) = \
      ::engine::ComponentFormats::Register<Type>(Name)
