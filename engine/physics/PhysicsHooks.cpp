#include "engine/physics/PhysicsHooks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"

namespace engine {

void PhysicsHooks::SendTrigger(Ref<GameObject> target, Ref<Collider> other, Trigger kind) {
  void (Component::*hook)(Collider&) = &Component::OnTriggerStay;
  if (kind == Trigger::Enter) hook = &Component::OnTriggerEnter;
  if (kind == Trigger::Exit) hook = &Component::OnTriggerExit;
  // Components whose class has no such hook (most of them: transforms, colliders, bodies) are
  // passed over; their hook would do nothing.
  auto hasNone = [kind](const Component& c) {
    return kind == Trigger::Enter ? c._hasNoTriggerEnter : kind == Trigger::Exit ? c._hasNoTriggerExit : c._hasNoTriggerStay;
  };
  GameObject* go = target.Get();
  Collider* o = other.Get();
  if (!go || !o) return;
  const size_t count = go->components().size();
  for (size_t i = 0; i < count; ++i) {
    if (i >= go->components().size()) return;
    Component& c = *go->components()[i];
    if (hasNone(c) || !c.IsActiveAndEnabled() || c.IsDestroyRequested()) continue;
    (c.*hook)(*o);
    // Both are looked up again after every call: the hook may have destroyed either.
    go = target.Get();
    o = other.Get();
    if (!go || !o) return;
  }
}

void PhysicsHooks::SendControllerHit(Ref<GameObject> target, const ControllerColliderHit& hit) {
  void (Component::*hook)(const ControllerColliderHit&) = &Component::OnControllerColliderHit;
  const GameObject* first = target.Get();
  if (!first) return;
  const size_t count = first->components().size();
  for (size_t i = 0; i < count; ++i) {
    GameObject* go = target.Get();
    if (!go || i >= go->components().size()) return;
    Component& c = *go->components()[i];
    if (!c.IsActiveAndEnabled() || c.IsDestroyRequested()) continue;
    (c.*hook)(hit);
  }
}

}  // namespace engine
