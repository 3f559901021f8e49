#pragma once
// Hosts mini-games: instantiates one at a time from authored templates and keeps the last one.

#include <vector>

#include "game/Utilities/MiniGame.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class MiniGameController : public engine::Component {
 public:
  /// Raised with the new instance (never the template) once a mini-game has been created.
  engine::Event<MiniGame*> OnMiniGameCreated;
  /// The controller's own lists for the phases of the active mini-game; the handlers pass every
  /// event of a created mini-game on to them.
  engine::Event<MiniGame*> OnMiniGameStarted;
  engine::Event<MiniGame*> OnMiniGameCompleted;
  engine::Event<MiniGame*> OnMiniGameFailed;

  /// Mini-game templates (authored; never running themselves).
  std::vector<engine::Ref<MiniGame>> miniGames;

  /// Instantiates miniGames[index] under this object, keeping the template's local placement,
  /// hooks the controller's handlers to it, raises OnMiniGameCreated and makes it the active one.
  /// A previous active mini-game stays. An index outside the list creates and raises nothing.
  void CreateMiniGame(int index);
  /// Destroys the active mini-game's object, at the end of the frame (the reference is kept and
  /// reads empty after). Earlier mini-games are left alone.
  void DestroyMiniGame();
  /// The mini-game created last, or nullptr once it is destroyed. Valid for the current frame.
  MiniGame* activeMiniGame() const { return _activeMiniGame.Get(); }

  template <class V>
  void Reflect(V& v) {
    v("miniGames", miniGames);
  }

 private:
  void MiniGameStarted(MiniGame* miniGame);
  void MiniGameCompleted(MiniGame* miniGame);
  void MiniGameFailed(MiniGame* miniGame);

  engine::Ref<MiniGame> _activeMiniGame;
};
