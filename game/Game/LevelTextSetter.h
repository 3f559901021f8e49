#pragma once
// Shows "LEVEL n" on a text label after every game-state change: the saved level, or during a
// replay the level replayed ("DAILY" while the daily puzzle is played).

#include "game/Game/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class LevelTextSetter : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  template <class V>
  void Reflect(V& v) {
    v("text", text);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStateChanged(GameState oldState, GameState newState);
};
