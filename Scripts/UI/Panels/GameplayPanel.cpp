/*
 * Registers the gameplay panel under its name without its namespaces.
 */
#include "Scripts/UI/Panels/GameplayPanel.h"

#include "engine/core/Reflection.h"

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<UI::Panels::GameplayPanel>("GameplayPanel");
}  // namespace
