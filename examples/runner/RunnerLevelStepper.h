#pragma once
// Drives the level catalogue in the runner scene: builds the first level before the first frame,
// and steps through the levels with the keys N (next) and P (previous). Each build is logged.

#include <string>

#include "game/Levels/LevelController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RunnerLevelStepper : public engine::Component {
 public:
  /// The catalogue driven; its Start must come first (it is created earlier in the scene file).
  engine::Ref<LevelController> levelController;

  /// The saved level advances and the next level is built.
  void Next();
  /// The saved level steps back and that level is built.
  void Previous();
  /// The same level is built again; the saved level still advances.
  void Retry();
  /// One line about the level now built: name, record, stages, finish; or why there is none.
  std::string Describe() const;

  template <class V>
  void Reflect(V& v) {
    v("levelController", levelController);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Build();
};
