#pragma once
// The runner's contacts, dispatched by the layer of the other object to the handler registered
// for that layer; a contact on a layer without a handler is ignored.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/Player/IColliderHit.h"
#include "game/Player/ITriggerEnter.h"
#include "game/Player/ITriggerExit.h"
#include "game/Player/ITriggerStay.h"
#include "game/Player/PlayerController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerCollisionHandler : public engine::Component {
 public:
  /// Layer of collectable areas the runner walks into.
  static constexpr int32_t CollectableAreaHit = 13;
  /// Layer of collectables the runner picks up.
  static constexpr int32_t CollectableTriggerEnter = 9;

  engine::Ref<PlayerController> playerController;

  /// Handlers, one per layer, shared with whoever registers them; a second one for a layer
  /// replaces the first. No handler is registered by default.
  void RegisterColliderHit(int32_t layer, std::shared_ptr<IColliderHit> handler);
  void RegisterTriggerEnter(int32_t layer, std::shared_ptr<ITriggerEnter> handler);
  void RegisterTriggerStay(int32_t layer, std::shared_ptr<ITriggerStay> handler);
  void RegisterTriggerExit(int32_t layer, std::shared_ptr<Player::Collision_Handler::ITriggerExit> handler);

  template <class V>
  void Reflect(V& v) {
    v("playerController", playerController);
  }

 protected:
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  std::unordered_map<int32_t, std::shared_ptr<IColliderHit>> _colliderHits;
  std::unordered_map<int32_t, std::shared_ptr<ITriggerEnter>> _triggerEnters;
  std::unordered_map<int32_t, std::shared_ptr<ITriggerStay>> _triggerStays;
  std::unordered_map<int32_t, std::shared_ptr<Player::Collision_Handler::ITriggerExit>> _triggerExits;
};
