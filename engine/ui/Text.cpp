#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"

namespace engine {
}  // namespace engine
