/*
 * Compares the voltage arriving at a socket with the target and logs a mismatch. Start subscribes
 * to the socket's events; Attach handles the voltage a plug brings with it and UpdateVolt handles
 * later changes, both through LogDifference.
 */
#include "game/Cables/ChargerController.h"

#include "game/Cables/CableEndPoint.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(ChargerController, "ChargerController");

void ChargerController::Start() {
  if (engine::Text* label = cableVoltText.Get()) label->text = engine::ToString(volt);
  AttachPoint* socket = attachPoint.Get();
  if (!socket) {
    engine::Log::Error(name() + ": ChargerController.attachPoint is not set");
    return;
  }
  socket->onAttached.Subscribe(this, &ChargerController::Attach);
  socket->onRemoved.Subscribe(this, &ChargerController::Remove);
  socket->onVoltChanged.Subscribe(this, &ChargerController::UpdateVolt);
}

void ChargerController::Attach() {
  const AttachPoint* socket = attachPoint.Get();
  if (!socket) return;
  // The socket starts relaying changes only after this event, so the plug's initial voltage has to
  // be read here.
  if (const CableEndPoint* plug = socket->cableEndPoint.Get()) LogDifference(plug->volt);
}

void ChargerController::UpdateVolt(int outVolt) {
  LogDifference(outVolt);
}

void ChargerController::LogDifference(int received) const {
  // With a target of 5, receiving 3 logs 2 and receiving 8 logs -3.
  if (received != volt) engine::Log::Info(engine::ToString(volt - received));
}
