/*
 * Keeps the process-wide list of component types, filled through Add and searched linearly by type
 * or by name. Entries are held by pointer, so a ComponentType handed out by Find stays where it is
 * when the list grows.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first use, so a registration made during static initialisation finds the list ready.
std::vector<std::unique_ptr<ComponentType>>& Types() {
  static std::vector<std::unique_ptr<ComponentType>> types;
  return types;
}

}  // namespace

bool ComponentRegistry::Add(ComponentType type) {
  for (const auto& t : Types()) {
    if (t->type == type.type || t->name == type.name) {
      Log::Error("component type \"" + type.name + "\" is registered twice");
      return false;
    }
  }
  Types().push_back(std::make_unique<ComponentType>(std::move(type)));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  for (const auto& t : Types())
    if (t->type == type) return t.get();
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  for (const auto& t : Types())
    if (t->name == name) return t.get();
  return nullptr;
}

const std::vector<std::unique_ptr<ComponentType>>& ComponentRegistry::All() { return Types(); }

}  // namespace engine
