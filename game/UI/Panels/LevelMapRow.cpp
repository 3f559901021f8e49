/*
 * Displays whatever level the map last gave the row through Show, and passes a click on the play
 * button on through OnPlay with that level.
 */
#include "game/UI/Panels/LevelMapRow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::LevelMapRow, "LevelMapRow");

namespace UI::Panels {

void LevelMapRow::Awake() {
  if (engine::Button* button = playButton.Get()) {
    button->onClick.Subscribe(this, &LevelMapRow::Play);
  } else {
    engine::Log::Error(name() + ": LevelMapRow.playButton is not set");
  }
}

void LevelMapRow::Show(int level, int best, bool reached) {
  _level = level;
  if (engine::Text* text = label.Get()) text->text = "LEVEL " + std::to_string(level);
  if (engine::Text* text = playLabel.Get()) text->text = reached ? "PLAY" : "REPLAY";
  // Slots light from the left: a best of 2 lights slots 0 and 1 and turns slot 2 off.
  for (size_t i = 0; i < stars.size(); ++i)
    if (UI::StarIcon* star = stars[i].Get()) star->Show(static_cast<int>(i) < best);
}

void LevelMapRow::Play() {
  // The level is 0 until the first Show, so a row not yet filled reports nothing.
  if (_level > 0 && !OnPlay.IsEmpty()) OnPlay.Invoke(_level);
}

}  // namespace UI::Panels
