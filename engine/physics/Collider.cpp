#include "engine/physics/Collider.h"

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
  // Every pass asks for every collider: the answer is kept while the scene's structure (parents,
  // components) is unchanged.
  const uint64_t version = scene().structureVersion();
  if (_bodyLookedUpAt != version) {
    Rigidbody* found = nullptr;
    for (const Transform* t = &transform(); t && !found; t = t->parent()) found = t->gameObject().GetComponent<Rigidbody>();
    _body = found;
    _bodyLookedUpAt = version;
  }
  return _body.Get();
}

const PhysicsShape& Collider::WorldShape() const {
  float settings[kShapeSettings] = {};
  ShapeSettings(settings);
  const uint32_t version = transform().worldVersion();
  bool same = _shapeKnown && version == _shapeWorldVersion && center == _shapeCenter;
  for (int i = 0; i < kShapeSettings && same; ++i) same = settings[i] == _shapeSettings[i];
  // Working the shape out reads the transform, which leaves its matrices up to date: any move
  // after that makes them stale again and changes the version.
  if (!same) {
    _shape = ComputeWorldShape();
    _shapeWorldVersion = transform().worldVersion();
    _shapeCenter = center;
    for (int i = 0; i < kShapeSettings; ++i) _shapeSettings[i] = settings[i];
    _shapeKnown = true;
  }
  return _shape;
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
