/*
 * Makes the level record known to the component registry by name.
 */
#include "Scripts/Levels/LevelManager.h"

#include "engine/core/Reflection.h"

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<LevelManager>("LevelManager");
}  // namespace
