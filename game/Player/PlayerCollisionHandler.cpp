/*
 * Routes the runner's contacts to handler objects chosen by the layer of the touched object. Each
 * kind of contact has its own map, filled through the Register methods and read by the matching
 * engine callback. The callback passes this component along, so a handler can reach the runner
 * through it.
 */
#include "game/Player/PlayerCollisionHandler.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(PlayerCollisionHandler, "PlayerCollisionHandler");

namespace {
// Uses find rather than operator[], so an unknown layer adds no empty entry. The result is null
// both for an unknown layer and for a null handler, so callers need one test. Ownership stays with
// the map.
template <class Map>
typename Map::mapped_type::element_type* Find(const Map& registry, int32_t layer) {
  const auto it = registry.find(layer);
  return it == registry.end() ? nullptr : it->second.get();
}
}  // namespace

void PlayerCollisionHandler::RegisterColliderHit(int32_t layer, std::shared_ptr<IColliderHit> handler) {
  _colliderHits[layer] = std::move(handler);
}
void PlayerCollisionHandler::RegisterTriggerEnter(int32_t layer, std::shared_ptr<ITriggerEnter> handler) {
  _triggerEnters[layer] = std::move(handler);
}
void PlayerCollisionHandler::RegisterTriggerStay(int32_t layer, std::shared_ptr<ITriggerStay> handler) {
  _triggerStays[layer] = std::move(handler);
}
void PlayerCollisionHandler::RegisterTriggerExit(
    int32_t layer, std::shared_ptr<Player::Collision_Handler::ITriggerExit> handler) {
  _triggerExits[layer] = std::move(handler);
}

void PlayerCollisionHandler::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  const engine::GameObject* other = hit.gameObject();
  // A hit without a game object has no layer to look up.
  if (!other) return;
  if (IColliderHit* handler = Find(_colliderHits, other->layer)) handler->Hit(hit, *this);
}

void PlayerCollisionHandler::OnTriggerEnter(engine::Collider& other) {
  if (ITriggerEnter* handler = Find(_triggerEnters, other.gameObject().layer))
    handler->TriggerEnter(other, *this);
}

void PlayerCollisionHandler::OnTriggerStay(engine::Collider& other) {
  if (ITriggerStay* handler = Find(_triggerStays, other.gameObject().layer))
    handler->TriggerStay(other, *this);
}

void PlayerCollisionHandler::OnTriggerExit(engine::Collider& other) {
  if (auto* handler = Find(_triggerExits, other.gameObject().layer)) handler->TriggerExit(other, *this);
}
