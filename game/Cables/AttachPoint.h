#pragma once
// A socket: a trigger volume that claims a free cable plug on contact, snaps it into place and
// relays its voltage changes to the socket's own listeners until the plug is pulled out.

#include "game/Cables/ColorType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

class CableEndPoint;

class AttachPoint : public engine::Component {
 public:
  using ColorType = ::ColorType;

  /// Fired when a plug has been claimed; listeners read it through `cableEndPoint`.
  engine::Event<> onAttached;
  /// Fired when the plug has been taken out; `cableEndPoint` is already empty then.
  engine::Event<> onRemoved;
  /// The plug now in the socket; empty while the socket is empty.
  engine::Ref<CableEndPoint> cableEndPoint;
  /// Position and rotation a seated plug takes.
  engine::Ref<engine::Transform> connectPoint;
  /// True while the socket accepts a plug. Sockets that start free are authored with true.
  bool isEmpty = false;
  /// Relays every voltage change of the seated plug.
  engine::Event<int> onVoltChanged;

  /// Empties the socket. Called only by the plug's own RemoveAttachment.
  void RemoveAttachment();

  template <class V>
  void Reflect(V& v) {
    v("connectPoint", connectPoint);
    v("isEmpty", isEmpty);
  }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void AttachToPoint(CableEndPoint& plug);
  void OnVoltChanged(int e);
  engine::Transform& SeatTransform();

  // The claim's delayed attach step and snap tweens, cancelled when the plug leaves early.
  engine::TweenHandle _attachStep;
  engine::TweenHandle _snapMove;
  engine::TweenHandle _snapTurn;
};
