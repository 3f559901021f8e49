#pragma once
// The screen of the Gameplay state. Its only control is the pause button; Escape (a phone's back
// key) pauses too, and resumes while the pause card is up. The rest of the screen catches no
// touch, so drags reach the board.

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace UI::Panels {

class GameplayPanel : public UIPanel {
 public:
  /// Pauses gameplay.
  engine::Ref<engine::Button> pauseButton;

  template <class V>
  void Reflect(V& v) {
    v("pauseButton", pauseButton);
  }

 protected:
  void Awake() override;
  /// Escape toggles the pause during gameplay.
  void Update() override;

 private:
  void Pause();
};

}  // namespace UI::Panels
