/*
 * Pairs the marker component with its name; no behaviour runs here.
 */
#include "game/Player/PlayerReferenceHandler.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(PlayerReferenceHandler, "PlayerReferenceHandler");
