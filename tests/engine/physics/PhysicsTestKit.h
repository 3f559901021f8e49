/*
 * Builds small trigger scenes and turns what happens in them into text a test can compare. The Add
 * functions create an object, place it, and return the new component, so a caller can go on to its
 * object. Recorders pointed at one shared vector append to it in the order their hooks run, so a
 * single comparison checks both the events and their order.
 */
#pragma once
// Helpers shared by the physics tests: an event log and objects with colliders.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;

/// Writes "<owner> enter|stay|exit <other>" for each trigger hook it receives.
class Recorder final : public Component {
 public:
  // Borrowed from the test. Set it before the first hook can run, since Write dereferences it
  // without a check.
  std::vector<std::string>* log = nullptr;
  bool recordStay = true;

 protected:
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerStay(Collider& other) override {
    if (recordStay) Write("stay", other);
  }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }

 private:
  void Write(const char* what, Collider& other) { log->push_back(name() + " " + what + " " + other.name()); }
};

inline BoxCollider& AddBox(Scene& scene, const std::string& name, const Vec3& position, const Vec3& size,
                           bool trigger, Transform* parent = nullptr) {
  GameObject& go = scene.CreateGameObject(name, parent);
  // The position is in world space even under a parent: a child placed at z = 5 below a parent at
  // z = 5 stays at 5, not 10.
  go.transform().SetPosition(position);
  BoxCollider& box = go.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

inline SphereCollider& AddSphere(Scene& scene, const std::string& name, const Vec3& position, float radius,
                                 bool trigger, Transform* parent = nullptr) {
  GameObject& go = scene.CreateGameObject(name, parent);
  go.transform().SetPosition(position);
  SphereCollider& sphere = go.AddComponent<SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = trigger;
  return sphere;
}

inline Rigidbody& AddKinematicBody(GameObject& go) {
  Rigidbody& body = go.AddComponent<Rigidbody>();
  body.isKinematic = true;
  return body;
}

}  // namespace physics_test
