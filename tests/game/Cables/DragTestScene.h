#pragma once
// A level floor for the drag tests: a main camera looking down at a ground box, the scene's input
// handler and drag controller, and a finger that presses, slides and lifts at screen points the
// camera computes. Plugs are made with MakePlug and put on the plug layer.

#include <gtest/gtest.h>

#include <string>

#include "CableTestScene.h"
#include "game/Cables/InputHandler.h"
#include "game/Cables/InteractionController.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace cabletest {

constexpr int kPlugLayer = 8;
constexpr int kGroundLayer = 9;

/// A plug on the layer the drag controller picks from.
inline CableEndPoint& MakeDraggablePlug(engine::Scene& scene, const std::string& name, const engine::Vec3& at,
                                        int volt) {
  CableEndPoint& plug = MakePlug(scene, name, at, volt);
  plug.gameObject().layer = kPlugLayer;
  return plug;
}

/// Plugs stand this high over the ground (their sphere's radius).
constexpr float kPlugHeight = 0.2f;

class DragTest : public ::testing::Test {
 protected:
  DragTest() {
    engine::Input::Reset();
    engine::Screen::Set(540, 960, 160.0f);
    engine::GameObject& eye = scene.CreateGameObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.0f, 12.0f, -8.0f});
    eye.transform().LookAt({0.0f, 0.0f, 0.0f});
    camera = &eye.AddComponent<engine::Camera>();

    engine::GameObject& floor = scene.CreateGameObject("Ground");
    floor.layer = kGroundLayer;
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground = &floor.AddComponent<engine::BoxCollider>();
    ground->size = {40.0f, 1.0f, 40.0f};

    engine::GameObject& input = scene.CreateGameObject("Input");
    handler = &input.AddComponent<InputHandler>();
    controller = &input.AddComponent<InteractionController>();
    controller->interactLayer = engine::LayerMask::FromLayer(kPlugLayer);
    controller->groundLayer = engine::LayerMask::FromLayer(kGroundLayer);
  }
  ~DragTest() override { engine::Input::Reset(); }

  /// The pixel a world point shows at.
  engine::Vec2 ScreenOf(const engine::Vec3& world) const {
    return engine::Vec2(camera->WorldToScreenPoint(world));
  }
  /// Where the camera ray through a pixel meets the ground plane y = 0 (worked out here, apart
  /// from the controller's ray casts).
  engine::Vec3 GroundUnder(const engine::Vec2& screen) const {
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  }

  // The finger: each call feeds one event and runs one frame.
  void Press(const engine::Vec2& screen, int finger = 1) {
    _at[finger] = screen;
    engine::Input::QueuePointerDown(finger, screen.x, screen.y);
    Frames(scene, 1);
  }
  void Slide(const engine::Vec2& screen, int finger = 1) {
    _at[finger] = screen;
    engine::Input::QueuePointerMove(finger, screen.x, screen.y);
    Frames(scene, 1);
  }
  void Lift(int finger = 1) {
    engine::Input::QueuePointerUp(finger, _at[finger].x, _at[finger].y);
    Frames(scene, 1);
  }
  /// Presses on the plug where it shows.
  void PressOn(const CableEndPoint& plug, int finger = 1) {
    Press(ScreenOf(plug.transform().position()), finger);
  }
  /// With the finger down on a held plug, slides it in `steps` frames so that the plug comes to
  /// rest over `target` (its own height kept).
  void SlidePlugTo(const CableEndPoint& plug, const engine::Vec3& target, int steps = 6, int finger = 1) {
    const engine::Vec2 from = _at[finger];
    const engine::Vec3 offset = target - plug.transform().position();
    const engine::Vec2 to = ScreenOf(GroundUnder(from) + engine::Vec3(offset.x, 0.0f, offset.z));
    for (int i = 1; i <= steps; ++i)
      Slide(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)), finger);
  }
  /// Carries a plug to `target` and lets it go there.
  void DragPlugTo(const CableEndPoint& plug, const engine::Vec3& target) {
    PressOn(plug);
    SlidePlugTo(plug, target);
    Lift();
  }

  MemoryStore store;
  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::BoxCollider* ground = nullptr;
  InputHandler* handler = nullptr;
  InteractionController* controller = nullptr;

 private:
  engine::Vec2 _at[4] = {};
};

}  // namespace cabletest
