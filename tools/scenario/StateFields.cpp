/*
 * Collects the run-time fields a component lists in ReflectState into a JSON object. The
 * component's exact type is looked up in a table, whose entry casts to that type and passes in a
 * visitor that writes each field under its name. A type without an entry gives an empty object.
 */
#include "tools/scenario/StateFields.h"

#include <typeindex>
#include <typeinfo>

#include "engine/data/DataWriter.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cars/CarController.h"

namespace tools {
namespace {

struct StateVisitor {
  engine::DataWriter& writer;
  engine::Json& object;
  template <class T, class... Extra>
  void operator()(const char* name, T& field, Extra&&...) {
    object[name] = writer.Write(field);
  }
};

template <class T>
engine::Json Write(engine::Component& component) {
  engine::DataWriter writer("state");
  engine::Json object = engine::Json::object();
  StateVisitor visitor{writer, object};
  // The cast is unchecked and relies on the table pairing each type with its own instance.
  static_cast<T&>(component).ReflectState(visitor);
  return object;
}

struct Entry {
  std::type_index type;
  engine::Json (*write)(engine::Component&);
};

const Entry kTable[] = {
    {typeid(CableEndPoint), &Write<CableEndPoint>},
    {typeid(CarController), &Write<CarController>},
};

}  // namespace

engine::Json StateFields(engine::Component& component) {
  const std::type_index type(typeid(component));
  for (const Entry& e : kTable)
    if (e.type == type) return e.write(component);
  return engine::Json::object();
}

}  // namespace tools
