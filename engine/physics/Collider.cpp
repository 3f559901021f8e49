#include "engine/physics/Collider.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
uint64_t g_nextCreationIndex = 0;
}  // namespace

Collider::Collider() : _creationIndex(++g_nextCreationIndex) {}

Rigidbody* Collider::attachedRigidbody() const {
  // This runs for every collider in every pass. Rigidbody is final, so its type_info identifies it
  // exactly, and the program links statically, so there is one type_info object to compare
  // addresses with (operator== would fall back to comparing names for every other component).
  const std::type_info& body = typeid(Rigidbody);
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      const Component& component = *c;
      if (&typeid(component) == &body) return static_cast<Rigidbody*>(c.get());
    }
  }
  return nullptr;
}

Collider::WorldFrame Collider::ReadWorldFrame() const {
  const Mat4 m = transform().localToWorldMatrix();
  WorldFrame f;
  f.worldCenter = Vec3(m * Vec4(center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const Vec3 column(m[i]);
    const float len = glm::length(column);
    f.scale[i] = len;
    if (len > 1e-12f) f.axes[i] = column / len;
  }
  return f;
}

void Collider::OnEnable() {
  scene().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

}  // namespace engine
