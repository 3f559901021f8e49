#pragma once
// The screen of the Gameplay state; it only fades in and out.

#include "game/UI/Panels/UIPanel.h"

namespace UI::Panels {

class GameplayPanel : public UIPanel {};

}  // namespace UI::Panels
