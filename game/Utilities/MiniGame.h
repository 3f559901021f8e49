#pragma once
// The base of an optional mini-game: three callback lists that a concrete mini-game raises when it
// starts, is completed or is failed. The host subscribes to a new instance only after its Awake and
// OnEnable have run, so a mini-game raises these from Start on.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MiniGame : public engine::Component {
 public:
  /// Raised by the concrete mini-game when play begins; the argument is the raising mini-game,
  /// valid during the call only.
  engine::Event<MiniGame*> OnMiniGameStarted;
  /// Raised by the concrete mini-game when the player has won it.
  engine::Event<MiniGame*> OnMiniGameCompleted;
  /// Raised by the concrete mini-game when the player has lost it.
  engine::Event<MiniGame*> OnMiniGameFailed;

 protected:
  MiniGame() = default;
};
