/*
 * Registers the field-less finish marker as a component.
 */
#include "game/Levels/FinishController.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(FinishController, "FinishController");
