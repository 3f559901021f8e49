/*
 * Registers the level record with the engine's component system under the name "LevelManager".
 */
#include "game/Levels/LevelManager.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(LevelManager, "LevelManager");
