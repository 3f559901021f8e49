/*
 * Checks puzzle levels and prints a report on each one. CheckLevels loads the main scene once,
 * then loads every requested level template into that same scene and hands it to CheckTemplate,
 * which builds a model of the level, adds ground faults to the model's own and asks the solver for
 * a plan. MainScene holds plain pointers to objects found in the loaded scene, so it is useful
 * only after LoadMainScene succeeds and while that scene lives. A level passes when it has no
 * faults and a plan exists; a failing one does not stop the rest.
 */
#include "tools/levels/LevelChecker.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/Levels/LevelDifficulty.h"
#include "game/Levels/LevelModel.h"
#include "game/Levels/LevelSolver.h"

namespace tools {
namespace {

constexpr const char* kMainScene = "scenes/main.json";
// Screen points sampled for the ground, across and up the portrait screen.
constexpr int kGridX = 9;
constexpr int kGridY = 16;

// Returns the first match in root order, so a second T elsewhere in the scene is ignored. The
// result is null when no root holds one, and LoadMainScene passes that null on.
template <class T>
T* FindIn(const std::vector<engine::GameObject*>& roots) {
  for (engine::GameObject* root : roots)
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  return nullptr;
}

// Searches depth first and tests an object before its children, so when names repeat, a parent
// wins over its descendants and an earlier child over a later one. Null when nothing matches.
engine::GameObject* FindNamed(engine::GameObject& go, const std::string& name) {
  if (go.name == name) return &go;
  for (engine::Transform* child : go.transform().children())
    if (engine::GameObject* found = FindNamed(child->gameObject(), name)) return found;
  return nullptr;
}

// Instantiates the level and casts rays from the game camera's pose through a grid of screen
// points against the ground layers; every miss is a place where a dragged plug would jump.
void CheckGround(engine::Scene& scene, const engine::GameObject& level, engine::GameObject* gameCamera,
                 const InteractionController* interaction, std::vector<std::string>& faults) {
  if (!gameCamera) {
    faults.push_back("the main scene has no GameCamera to check the ground under");
    return;
  }
  // The layers to cast against come from the controller, so without one the check ends here,
  // before it creates anything that would need destroying.
  if (!interaction) return;
  engine::GameObject& copy = scene.Instantiate(level);
  engine::GameObject& eye = scene.CreateGameObject("check-levels camera");
  eye.transform().SetPosition(gameCamera->transform().position());
  eye.transform().SetRotation(gameCamera->transform().rotation());
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  // The field of view is taken from the virtual camera when there is one; otherwise the new camera
  // keeps its own default.
  if (const auto* v = gameCamera->GetComponent<engine::VirtualCamera>()) camera.fieldOfView = v->fieldOfView;
  int misses = 0;
  std::string first;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  for (int y = 0; y < kGridY; ++y) {
    for (int x = 0; x < kGridX; ++x) {
      // The half step puts each sample in the middle of its cell, never on the screen's edge: at a
      // width of 900 the nine columns fall at 50, 150 and so on up to 850.
      const engine::Vec2 pixel((static_cast<float>(x) + 0.5f) * w / kGridX,
                               (static_cast<float>(y) + 0.5f) * h / kGridY);
      const engine::Ray ray = camera.ScreenPointToRay(pixel);
      if (engine::Physics::Raycast(ray.origin, ray.direction, 1000.0f, interaction->groundLayer,
                                   engine::QueryTriggerInteraction::Ignore))
        continue;
      if (misses++ == 0)
        first = "(" + std::to_string(static_cast<int>(pixel.x)) + ", " +
                std::to_string(static_cast<int>(pixel.y)) + ")";
    }
  }
  // All misses become one fault with a count, out of 9 * 16 = 144 points, so a level without
  // ground does not flood the report.
  if (misses > 0)
    faults.push_back("the ground under the game camera misses " + std::to_string(misses) + " of " +
                     std::to_string(kGridX * kGridY) + " screen points (first at pixel " + first +
                     "): a plug dragged there jumps to the world origin");
  // The scene is shared by all levels of a run: ground left behind here could catch the next
  // level's rays and hide its gaps.
  scene.DestroyImmediate(eye);
  scene.DestroyImmediate(copy);
}

}  // namespace

std::vector<std::string> DefaultLevelFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path dir = engine::ContentRoot::Default().folder() / "levels";
  // With the error code, a folder that cannot be opened gives no entries instead of an exception,
  // and the list stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back("levels/" + entry.path().filename().string());
  // Directory order is unspecified, so sorting keeps reports in a stable order. It compares text,
  // which puts level-10 before level-2 unless the numbers are padded with zeros.
  std::sort(files.begin(), files.end());
  return files;
}

bool LoadMainScene(engine::Scene& scene, MainScene& main, std::ostream& out) {
  const engine::LoadResult loaded = engine::SceneFile::Check(scene, kMainScene, engine::ContentRoot::Default());
  for (const std::string& e : loaded.errors) out << e << "\n";
  if (!loaded.ok()) return false;
  // Only load errors make this function fail. Each of the three pointers may stay null after a
  // true return; CheckGround copes with a missing camera or controller itself.
  main.manager = FindIn<GameManager>(loaded.roots);
  main.interaction = FindIn<InteractionController>(loaded.roots);
  for (engine::GameObject* root : loaded.roots)
    if (!main.gameCamera) main.gameCamera = FindNamed(*root, "GameCamera");
  return true;
}

bool CheckTemplate(engine::Scene& scene, const engine::GameObject& root, const MainScene& main,
                   const std::string& name, std::ostream& out, Game::LevelDifficulty* difficulty) {
  Game::LevelModel model = Game::LevelModel::Build(root, main.manager, main.interaction);
  // This must come before the verdict below: ground faults join the model's list, so a gap in the
  // ground alone makes a winnable level faulty.
  CheckGround(scene, root, main.gameCamera, main.interaction, model.faults);
  Game::LevelSolver solver(model);
  std::vector<Game::CarPlan> plans;
  std::vector<std::string> problems;
  const bool winnable = solver.Solve(plans, problems);
  const bool clean = model.faults.empty() && winnable;
  out << name << ": " << (clean ? "ok" : "FAULTY") << " (" << model.cars.size() << " cars, "
      << model.sources.size() << " sources, " << model.boxes.size() << " boxes, " << model.freeLots
      << " lots" << (model.isCarDestroyed ? ", cars explode" : "") << ")\n";
  for (const std::string& f : model.faults) out << "  fault: " << f << "\n";
  for (const std::string& p : problems) out << "  not winnable: " << p << "\n";
  // Plans that were found are printed even when the level as a whole is not winnable. Cars are
  // numbered from 1, so plans[0] is described as car 1.
  for (size_t c = 0; c < plans.size(); ++c)
    if (plans[c].found) out << "  " << Game::LevelSolver::Describe(static_cast<int>(c) + 1, plans[c]) << "\n";
  if (winnable) {
    // The estimate needs a plan but not a clean level: a winnable level with faults still fills
    // `difficulty`, while an unwinnable one leaves the caller's value untouched.
    const Game::LevelDifficulty d = Game::LevelDifficulty::Estimate(model, plans);
    out << "  difficulty " << d.Describe() << "\n";
    if (difficulty) *difficulty = d;
  }
  return clean;
}

int CheckLevels(const std::vector<std::string>& requested, std::ostream& out) {
  const std::vector<std::string> files = requested.empty() ? DefaultLevelFiles() : requested;
  engine::Scene scene;
  MainScene main;
  if (!LoadMainScene(scene, main, out)) return 1;
  int bad = 0;
  for (const std::string& file : files) {
    const engine::LoadResult loaded = engine::SceneFile::LoadTemplate(scene, file);
    if (!loaded.ok()) {
      out << file << ": cannot be loaded\n";
      for (const std::string& e : loaded.errors) out << "  " << e << "\n";
      ++bad;
      continue;
    }
    if (!CheckTemplate(scene, *loaded.roots[0], main, file, out)) ++bad;
  }
  out << "checked " << files.size() << " levels: " << bad << " with faults\n";
  return bad == 0 ? 0 : 1;
}

}  // namespace tools
