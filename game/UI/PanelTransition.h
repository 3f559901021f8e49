#pragma once
// A state change that runs behind the transition curtain. Known to the rest of the game as
// UI::UIManager::PanelTransition; the list of them is authored on the game manager.

#include "game/Game/GameState.h"

namespace UI {

struct PanelTransition {
  GameState oldState = GameState::None;
  GameState newState = GameState::None;

  friend bool operator==(const PanelTransition&, const PanelTransition&) = default;

  template <class V>
  void Reflect(V& v) {
    v("oldState", oldState);
    v("newState", newState);
  }
};

}  // namespace UI
