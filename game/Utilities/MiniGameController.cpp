#include "game/Utilities/MiniGameController.h"

#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(MiniGameController, "MiniGameController");

void MiniGameController::CreateMiniGame(int index) {
  if (index < 0 || index >= static_cast<int>(miniGames.size())) {
    engine::Log::Error(name() + ": MiniGameController has no mini-game " + std::to_string(index));
    return;
  }
  const MiniGame* source = miniGames[static_cast<size_t>(index)].Get();
  if (!source) {
    engine::Log::Error(name() + ": MiniGameController.miniGames[" + std::to_string(index) + "] is not set");
    return;
  }
  // Instantiate leaves unregistered component types out of the copy, and then there is no
  // mini-game in it to hand back.
  if (!engine::ComponentRegistry::Find(std::type_index(typeid(*source)))) {
    engine::Log::Error(name() + ": MiniGameController.miniGames[" + std::to_string(index) +
                       "] is of an unregistered type");
    return;
  }
  MiniGame& game = scene().Instantiate(*source, &transform(), false);
  game.OnMiniGameStarted.Subscribe(this, &MiniGameController::MiniGameStarted);
  game.OnMiniGameCompleted.Subscribe(this, &MiniGameController::MiniGameCompleted);
  game.OnMiniGameFailed.Subscribe(this, &MiniGameController::MiniGameFailed);
  if (!OnMiniGameCreated.IsEmpty()) OnMiniGameCreated.Invoke(&game);
  _activeMiniGame = &game;
}

void MiniGameController::DestroyMiniGame() {
  // The whole instance goes, not only its MiniGame component: the controller made the object
  // for the mini-game, and its visuals would otherwise stay behind with nothing to run them.
  if (MiniGame* game = _activeMiniGame.Get()) engine::Destroy(game->gameObject());
}

void MiniGameController::MiniGameStarted(MiniGame* miniGame) {
  if (!OnMiniGameStarted.IsEmpty()) OnMiniGameStarted.Invoke(miniGame);
}

void MiniGameController::MiniGameCompleted(MiniGame* miniGame) {
  if (!OnMiniGameCompleted.IsEmpty()) OnMiniGameCompleted.Invoke(miniGame);
}

void MiniGameController::MiniGameFailed(MiniGame* miniGame) {
  if (!OnMiniGameFailed.IsEmpty()) OnMiniGameFailed.Invoke(miniGame);
}
