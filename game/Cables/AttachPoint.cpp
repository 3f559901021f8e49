#include "game/Cables/AttachPoint.h"

#include "game/Cables/CableEndPoint.h"
#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(AttachPoint, "AttachPoint");

void AttachPoint::OnTriggerEnter(engine::Collider& other) {
  // A plug destroyed while seated leaves no one to take it out: the socket is free again.
  if (!isEmpty && cableEndPoint.WasSet() && !cableEndPoint) {
    isEmpty = true;
    cableEndPoint.Reset();
  }
  if (!isEmpty) return;
  if (!other.gameObject().CompareTag("CableEnd")) return;
  CableEndPoint* plug = other.gameObject().GetComponent<CableEndPoint>();
  if (!plug || plug->isAttached) return;
  isEmpty = false;
  AttachToPoint(*plug);
}

engine::Transform& AttachPoint::SeatTransform() {
  if (engine::Transform* t = connectPoint.Get()) return *t;
  engine::Log::Error(name() + ": AttachPoint.connectPoint is not set; plugs seat at the socket itself");
  return transform();
}

void AttachPoint::AttachToPoint(CableEndPoint& plug) {
  const engine::Ref<CableEndPoint> plugRef(plug);
  cableEndPoint = plugRef;
  // The click comes with the claim: the plug snaps in from here, and a car starts charging now.
  GameSounds::Play(GameSounds::Cue::PlugSeat);
  if (!onAttached.IsEmpty()) onAttached.Invoke();  // the plug's isAttached is still false here
  CableEndPoint* p = plugRef.Get();
  if (!p || cableEndPoint != p) return;  // a listener took it out again or destroyed it
  p->isAttached = true;
  p->_claimedBy = this;
  p->_awaitingAttachStep = true;
  p->onVoltChanged.Subscribe(this, &AttachPoint::OnVoltChanged);

  _attachStep = engine::Tween::DelayedCall(0.3f, [this, plugRef] {
                  CableEndPoint* seated = plugRef.Get();
                  if (seated && cableEndPoint == seated) seated->AttachToPoint(*this);
                }).SetLink(*this);
  engine::Transform& seat = SeatTransform();
  _snapMove = engine::Tween::Move(p->transform(), seat.position(), 0.5f).SetLink(*this).OnComplete([plugRef] {
    if (CableEndPoint* moved = plugRef.Get()) moved->canMove = true;
  });
  _snapTurn = engine::Tween::Rotate(p->transform(), seat.rotation(), 0.5f).SetLink(*this);
}

void AttachPoint::OnVoltChanged(int e) {
  if (!onVoltChanged.IsEmpty()) onVoltChanged.Invoke(e);
}

void AttachPoint::RemoveAttachment() {
  isEmpty = true;
  CableEndPoint* plug = cableEndPoint.Get();
  if (plug) plug->onVoltChanged.Unsubscribe(this, &AttachPoint::OnVoltChanged);
  cableEndPoint.Reset();
  // A plug pulled out before it settled must not settle later into this empty socket, nor keep
  // being dragged here by the snap; the snap's end would have let it move again.
  _attachStep.Kill();
  if (_snapMove.IsActive()) {
    _snapMove.Kill();
    _snapTurn.Kill();
    if (plug) plug->canMove = true;
  }
  if (!onRemoved.IsEmpty()) onRemoved.Invoke();
}
