#pragma once
// The base of an optional mini-game: three callback lists that a concrete mini-game raises when it
// starts, is completed or is failed.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MiniGame : public engine::Component {
 public:
  engine::Event<MiniGame*> OnMiniGameStarted;
  engine::Event<MiniGame*> OnMiniGameCompleted;
  engine::Event<MiniGame*> OnMiniGameFailed;

 protected:
  MiniGame() = default;
};
