/*
 * Makes the finish marker known to the component registry by name.
 */
#include "Scripts/Levels/FinishController.h"

#include "engine/core/Reflection.h"

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<FinishController>("FinishController");
}  // namespace
