/*
 * Pairs the Stage component with the name "Stage"; nothing else runs here.
 */
#include "game/Levels/Stage.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(Stage, "Stage");
