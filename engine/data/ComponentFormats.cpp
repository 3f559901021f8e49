#include "engine/data/ComponentFormats.h"

namespace engine {
namespace {

// Function-local statics: registrations run from other files' static initialisers, in an order
// the linker picks, so the tables must exist on first use.
std::vector<std::unique_ptr<ComponentFormat>>& Formats() {
  static std::vector<std::unique_ptr<ComponentFormat>> formats;
  return formats;
}

std::vector<std::string>& Faults() {
  static std::vector<std::string> faults;
  return faults;
}

}  // namespace

void ComponentFormats::Add(ComponentFormat format) {
  Formats().push_back(std::make_unique<ComponentFormat>(std::move(format)));
}

void ComponentFormats::AddRegistrationError(std::string message) {
  Faults().push_back(std::move(message));
}

const ComponentFormat* ComponentFormats::Find(std::string_view name) {
  for (const auto& f : Formats())
    if (f->name == name) return f.get();
  return nullptr;
}

const ComponentFormat* ComponentFormats::Find(std::type_index type) {
  for (const auto& f : Formats())
    if (f->type == type) return f.get();
  return nullptr;
}

const std::vector<std::unique_ptr<ComponentFormat>>& ComponentFormats::All() {
  return Formats();
}

const std::vector<std::string>& ComponentFormats::RegistrationErrors() {
  return Faults();
}

}  // namespace engine
