#pragma once
// Lets the player pick a cable plug up under the finger, slide it over the ground and let it go.
// Touching a seated plug pulls it out of its socket first; a socket that claims the held plug
// ends the hold when the plug settles.

#include "game/Cables/CableEndPoint.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

class InteractionController : public engine::Component {
 public:
  /// Layers of the plugs' colliders.
  engine::LayerMask interactLayer;
  /// Layers of the ground the plugs slide over.
  engine::LayerMask groundLayer;
  /// The plug held, or the last plug found under the finger.
  engine::Ref<CableEndPoint> cableEndPoint;

  /// Tries to pick up the plug under the pointer (a ray of 100 units against interactLayer).
  void CheckHit();
  /// The ground point under the pointer (a ray of 1000 units against groundLayer), or the world
  /// origin when the ray misses.
  engine::Vec3 GetGroundPoint() const;
  /// Moves the held object by the change of the ground point under the pointer.
  void MoveObject();
  /// Subscribed to the held plug's onMoveStateChanged: false (the plug settled into a socket)
  /// ends the hold without sending the plug anywhere.
  void CheckState(bool obj);

  /// True while a plug is held.
  bool HasObject() const { return _hasObject; }

  template <class V>
  void Reflect(V& v) {
    v("interactLayer", interactLayer);
    v("groundLayer", groundLayer);
  }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Camera> _camera;
  /// The transform being moved: the plug's body object.
  engine::Ref<engine::Transform> _hitObject;
  /// Ground point under the finger in the previous frame, world units.
  engine::Vec3 _lastPosition{0.0f};
  bool _hasObject = false;
  /// The cable's rustle while a plug is held, and its volume (0..1, following the drag's speed).
  engine::VoiceHandle _dragSound;
  float _dragVolume = 0.0f;
};
