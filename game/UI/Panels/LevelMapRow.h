#pragma once
// One row of the level map: the level's number, its best stars and a button that plays it
// ("REPLAY" for a level already won, "PLAY" for the level reached). The map reuses its rows as it
// scrolls, giving each the level it now shows.

#include <vector>

#include "game/UI/StarIcon.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI::Panels {

class LevelMapRow : public engine::Component {
 public:
  /// "LEVEL n".
  engine::Ref<engine::Text> label;
  /// The three star slots, left to right.
  std::vector<engine::Ref<UI::StarIcon>> stars;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Text> playLabel;

  /// The play button was clicked, with the row's level.
  engine::Event<int> OnPlay;

  /// Shows `level` with `best` stars lit; `reached` marks the level the player is on.
  void Show(int level, int best, bool reached);
  int level() const { return _level; }

  template <class V>
  void Reflect(V& v) {
    v("label", label);
    v("stars", stars);
    v("playButton", playButton);
    v("playLabel", playLabel);
  }

 protected:
  void Awake() override;

 private:
  void Play();

  int _level = 0;
};

}  // namespace UI::Panels
