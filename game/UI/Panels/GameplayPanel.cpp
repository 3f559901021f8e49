#include "game/UI/Panels/GameplayPanel.h"

#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::GameplayPanel, "GameplayPanel");

