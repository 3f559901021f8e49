#include "game/Cables/CableEndPoint.h"

#include "game/Cables/AttachPoint.h"
#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(CableEndPoint, "CableEndPoint");

void CableEndPoint::Awake() {
  // The authored active material is the level template's asset; a plug that glows before its
  // first attachment (a colour box output) must not write into it, so it starts from its own copy.
  if (!_activeMat) return;
  _activeMat = std::make_shared<engine::Material>(*_activeMat);
  // The copy the first attachment takes (AttachToPoint), made here so that seating a plug in
  // play allocates nothing; both with room for what attachments and glowing set.
  const size_t room = _activeMat->properties().size() + 4;
  _activeMat->ReserveProperties(room);
  _spareMat = std::make_shared<engine::Material>(*_activeMat);
  _spareMat->ReserveProperties(room);
}

void CableEndPoint::Start() {
  startPos = transform().position();
  if (engine::Renderer* r = _renderer.Get()) {
    _defaultMat = r->sharedMaterial();
  } else {
    engine::Log::Error(name() + ": CableEndPoint._renderer is not set");
  }
}

void CableEndPoint::AttachToPoint(AttachPoint& socket) {
  attached = &socket;
  canMove = false;
  isAttached = true;
  _awaitingAttachStep = false;
  if (!onMoveStateChanged.IsEmpty()) onMoveStateChanged.Invoke(false);
  if (!_activeMat) {
    engine::Log::Error(name() + ": CableEndPoint._activeMat is not set");
    return;
  }
  // A copy of the previous copy: values set during earlier attachments ("isFast") carry over.
  // The copy before last is reused when nothing else holds it any more, so that seating a plug
  // again and again allocates nothing.
  if (_spareMat && _spareMat.use_count() == 1 && _spareMat != _activeMat) {
    *_spareMat = *_activeMat;
    std::swap(_spareMat, _activeMat);
  } else {
    _spareMat = _activeMat;
    _activeMat = std::make_shared<engine::Material>(*_activeMat);
  }
  if (engine::Renderer* r = _renderer.Get()) r->SetMaterial(_activeMat);
  _activeMat->SetVector("_StartTime", engine::Shader::GetGlobalVector("_Time"));
  engine::Tween::DelayedCall(1.05f, [this] {
    if (_activeMat) _activeMat->SetInt("isFast", 1);
  }).SetLink(*this);
}

void CableEndPoint::RemoveAttachment() {
  // The socket that claimed the plug is the one to empty, also before the plug has recorded it.
  AttachPoint* socket = _claimedBy.Get();
  if (!socket) socket = attached.Get();
  if (socket && socket->cableEndPoint == this) socket->RemoveAttachment();
  _claimedBy.Reset();
  _awaitingAttachStep = false;
  isAttached = false;
  if (engine::Collider* c = collider.Get()) {
    c->SetEnabled(false);
    const engine::Ref<engine::Collider> ref(c);
    engine::Tween::DelayedCall(0.5f, [ref] {
      if (engine::Collider* again = ref.Get()) again->SetEnabled(true);
    }).SetLink(*this);
  }
  if (engine::Renderer* r = _renderer.Get()) r->SetSharedMaterial(_defaultMat);
}

void CableEndPoint::UpdateVolt(int outVolt) {
  volt = outVolt;
  if (!onVoltChanged.IsEmpty()) onVoltChanged.Invoke(outVolt);
}

void CableEndPoint::SetColor(const engine::Rgba& glowColor) {
  if (!_activeMat) return;
  const engine::Rgba current = _activeMat->GetColor("_EmissionColor");
  const engine::Rgba glow{glowColor.r * 3.0f, glowColor.g * 3.0f, glowColor.b * 3.0f, current.a * 3.0f};
  _activeMat->SetColor("_EmissionColor", glow);
}

void CableEndPoint::ReleaseCable() {
  if (isAttached) return;
  // A plug let go where it lies at home makes no sound of going home.
  if (glm::distance(transform().position(), startPos) > 0.05f) GameSounds::Play(GameSounds::Cue::PlugRelease);
  engine::Tween::Move(transform(), startPos, 0.5f).SetLink(*this);
}
