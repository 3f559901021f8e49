#pragma once
// `chargelot check-levels`: loads each level template with the main scene's tables and pointer,
// lists its authoring faults, checks that ground covers the screen under the game camera, and
// prints a plan that charges every car, or why there is none, and the difficulty it estimates.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/Levels/LevelDifficulty.h"

class GameManager;
class InteractionController;

namespace tools {

/// What a level is checked against: the main scene's colour tables, pointer and game camera.
struct MainScene {
  const GameManager* manager = nullptr;
  const InteractionController* interaction = nullptr;
  engine::GameObject* gameCamera = nullptr;
};
/// Loads scenes/main.json into `scene` as never-running templates; false (messages in `out`)
/// when it cannot be loaded.
bool LoadMainScene(engine::Scene& scene, MainScene& main, std::ostream& out);

/// Checks one loaded level template (`name` heads its report in `out`): its authoring faults,
/// the ground under the game camera, a plan for every car and the difficulty estimate (into
/// `difficulty` when given and the level is winnable). True when clean and winnable.
bool CheckTemplate(engine::Scene& scene, const engine::GameObject& root, const MainScene& main,
                   const std::string& name, std::ostream& out, Game::LevelDifficulty* difficulty = nullptr);

/// The level files under the content folder's levels/, sorted ("levels/level-01.json", ...).
std::vector<std::string> DefaultLevelFiles();

/// Checks `files` (paths relative to the content folder; empty: DefaultLevelFiles()) against
/// scenes/main.json. Prints a report per level to `out`; returns 0 when every level is clean
/// and winnable, 1 otherwise.
int CheckLevels(const std::vector<std::string>& files, std::ostream& out);

}  // namespace tools
