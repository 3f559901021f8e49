#pragma once
// A cable plug: carries a voltage and a colour, goes home when let go, and settles into the
// socket that claims it.

#include <memory>

#include "game/Cables/ColorType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class AttachPoint;

class CableEndPoint : public engine::Component {
 public:
  /// Voltage the cable carries.
  int volt = 3;
  /// Whether the player may pick the plug up.
  bool canMove = true;
  /// Fired by UpdateVolt with the new voltage.
  engine::Event<int> onVoltChanged;
  /// True from the moment a socket claims the plug until it is removed.
  bool isAttached = false;
  /// Fired with false when the plug settles into a socket (0.3 s after the claim).
  engine::Event<bool> onMoveStateChanged;
  /// The socket the plug settled into last; never cleared.
  engine::Ref<AttachPoint> attached;
  ColorType colorType = ColorType::Red;
  /// Material shown while seated; replaced by a fresh copy at every attachment.
  std::shared_ptr<engine::Material> _activeMat;
  // The copy _activeMat replaced at the last attachment, kept for reuse (AttachToPoint).
  std::shared_ptr<engine::Material> _spareMat;
  /// The plug's own collider, switched off for 0.5 s after a removal.
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::Renderer> _renderer;
  /// World position before the first frame: the plug's home.
  engine::Vec3 startPos{0.0f};

  /// The plug's own attach step, run by the socket 0.3 s after its claim.
  void AttachToPoint(AttachPoint& socket);
  /// Takes the plug out of the socket that claimed it.
  void RemoveAttachment();
  /// Sets `volt` and fires onVoltChanged (a seated plug's socket relays it at once).
  void UpdateVolt(int outVolt);
  /// Sets `volt` only.
  void SetVolt(int sourceVolt) { volt = sourceVolt; }
  /// Sets the glow of the active material: (r, g, b, current alpha) of `glowColor`, times 3.
  void SetColor(const engine::Rgba& glowColor);
  /// The player picked the plug up.
  void HoldCable() {}
  /// Sends a free plug home over 0.5 s; a claimed or seated one stays.
  void ReleaseCable();
  void ResetMove() { canMove = true; }
  void AttachFinished() { canMove = true; }
  void SetAttached() { isAttached = true; }

  /// True between a socket's claim and the plug's attach step, when no socket is recorded yet:
  /// a pick-up is refused then.
  bool IsSettling() const { return isAttached && _awaitingAttachStep; }

  template <class V>
  void Reflect(V& v) {
    v("volt", volt);
    v("colorType", colorType);
    v("_activeMat", _activeMat);
    v("collider", collider);
    v("_renderer", _renderer);
  }
  /// Run-time state for tools that watch a game (scenario field steps); never loaded or saved.
  template <class V>
  void ReflectState(V& v) {
    v("isAttached", isAttached);
    v("canMove", canMove);
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  friend class AttachPoint;
  std::shared_ptr<engine::Material> _defaultMat;
  // The socket whose claim is the current one; the plug leaves this socket on removal.
  engine::Ref<AttachPoint> _claimedBy;
  bool _awaitingAttachStep = false;
};
