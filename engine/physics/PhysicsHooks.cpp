#include "engine/physics/PhysicsHooks.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"

namespace engine {

void PhysicsHooks::SendTrigger(Ref<GameObject> target, Ref<Collider> other, Trigger kind) {
  void (Component::*hook)(Collider&) = &Component::OnTriggerStay;
  if (kind == Trigger::Enter) hook = &Component::OnTriggerEnter;
  if (kind == Trigger::Exit) hook = &Component::OnTriggerExit;
  const GameObject* first = target.Get();
  if (!first) return;
  const size_t count = first->components().size();
  for (size_t i = 0; i < count; ++i) {
    // Both are looked up again for every call: the previous hook may have destroyed either.
    GameObject* go = target.Get();
    Collider* o = other.Get();
    if (!go || !o || i >= go->components().size()) return;
    Component& c = *go->components()[i];
    if (!c.IsActiveAndEnabled() || c.IsDestroyRequested()) continue;
    (c.*hook)(*o);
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
