#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace engine {
namespace {
const bool registered = ComponentRegistry::Register<Text>("Text");
}  // namespace

}  // namespace engine
