/*
 * Turns plug events from the input sockets into a voltage and, for colour operations, a colour on
 * the output plug. Each onAttached or onRemoved moves currentAttachmentCount by one, and that
 * count chooses the path: a partly filled box is answered at once, a full one through a delayed
 * Complete, and a removal cancels the wait and recomputes from what remains. Plugs are read
 * through the sockets at each step rather than cached. The handlers rely on AttachPoint updating
 * its cableEndPoint before it fires either event.
 */
#include "game/Cables/CableAttachment.h"

#include <algorithm>
#include <string>

#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(CableAttachment, "CableAttachment");

namespace {

constexpr int kRemoveMin = 0;
constexpr int kRemoveMax = 100;

const ColorMixTable* ColorTable() {
  // The table belongs to the GameManager and is fetched at each lookup; null tells the callers to
  // log and fall back to clear.
  GameManager* manager = GameManager::Instance();
  return manager ? &manager->colorMix : nullptr;
}

std::string PairName(ColorType first, ColorType second) {
  return "(" + std::string(engine::EnumToString(first)) + ", " + std::string(engine::EnumToString(second)) +
         ")";
}
}  // namespace

void CableAttachment::Awake() {
  if (engine::Renderer* body = renderer.Get()) body->SetSharedMaterial(offMaterial);
  for (const engine::Ref<AttachPoint>& input : attachPoints) {
    AttachPoint* socket = input.Get();
    // A null entry gets no subscription yet still counts in attachPoints.size(), so plug events
    // cannot bring the count up to that size and the box stays off.
    if (!socket) continue;
    socket->onAttached.Subscribe(this, &CableAttachment::UpdateAttachment);
    socket->onRemoved.Subscribe(this, &CableAttachment::RemoveAttachment);
  }
  if (engine::Renderer* shown = attachmentRenderer.Get()) {
    // Read before ShowColor tints the renderer's own material, so ResetColor has the untinted
    // colour to return to.
    if (const std::shared_ptr<engine::Material>& shared = shown->sharedMaterial())
      startColor = shared->color();
  }
}

void CableAttachment::UpdateAttachment() {
  ++currentAttachmentCount;
  // With two inputs, the first plug brings the count to 1 and takes the immediate paths below; the
  // second brings it to 2 and arms the timer. The output keeps its earlier voltage until Complete
  // runs.
  if (currentAttachmentCount == static_cast<int>(attachPoints.size())) {
    _completion.Kill();
    _completion = engine::Tween::DelayedCall(kCompletionDelay, [this] { Complete(); }).SetLink(*this);
    return;
  }
  // A colour box with one plug changes only its colour here; outVolt, the label and onVoltChanged
  // wait for Complete.
  if (IsColorOperation()) {
    UpdateSingleColor();
    return;
  }
  const CableEndPoint* plug = FirstFilledInput();
  outVolt = plug ? plug->volt : 0;
  ShowVolt();
}

void CableAttachment::Complete() {
  // An input emptied during the wait has already killed this call; a plug destroyed with its
  // socket still claiming it has not, so look again rather than compute from a missing plug.
  if (!AllInputsFilled()) return;
  if (engine::Renderer* body = renderer.Get()) body->SetSharedMaterial(onMaterial);
  GameSounds::Play(GameSounds::Cue::BoxOn);
  // Must run before the output plug and listeners are told, since they receive the outVolt it
  // leaves.
  SetOperation(operationType);
  if (CableEndPoint* output = cableEndPoint.Get()) output->UpdateVolt(outVolt);
  if (!onVoltChanged.IsEmpty()) onVoltChanged.Invoke(outVolt);
}

void CableAttachment::RemoveAttachment() {
  --currentAttachmentCount;
  // The switch-on waits for both inputs; with one gone it must not run on what is left.
  _completion.Kill();
  // The socket has already dropped its plug, so the search can find only the other one. With 3 and
  // 5 in an additive box, pulling the 3 takes the output from 8 to 5, and pulling the 5 as well
  // takes it to 0.
  const CableEndPoint* remaining = currentAttachmentCount == 1 ? FirstFilledInput() : nullptr;
  outVolt = remaining ? remaining->volt : 0;
  if (CableEndPoint* output = cableEndPoint.Get()) output->UpdateVolt(outVolt);
  if (engine::Text* label = cableVoltText.Get()) label->text = engine::ToString(outVolt);
  if (engine::Renderer* body = renderer.Get()) body->SetSharedMaterial(offMaterial);
  if (!onVoltChanged.IsEmpty()) onVoltChanged.Invoke(outVolt);
  if (IsColorOperation()) ResetColor();
}

void CableAttachment::SetOperation(OperationType op) {
  outVolt = 0;
  switch (op) {
    case OperationType::Additive:
      for (size_t i = 0; i < attachPoints.size(); ++i)
        if (const CableEndPoint* plug = InputPlug(i)) outVolt += plug->volt;
      break;
    case OperationType::Remove: {
      const CableEndPoint* first = InputPlug(0);
      const CableEndPoint* second = InputPlug(1);
      // Order matters: the first input is subtracted from the second. Inputs 3 and 10 give 7; 10
      // and 3 give -7, clamped to 0. An empty input counts as 0.
      const int difference = (second ? second->volt : 0) - (first ? first->volt : 0);
      outVolt = std::clamp(difference, kRemoveMin, kRemoveMax);
      break;
    }
    case OperationType::ColorMix:
    case OperationType::ColorFill:
      // Colour operations show the mix, then take their voltage from the product below, as
      // Multiplier does.
      UpdateColor();
      [[fallthrough]];
    case OperationType::Multiplier:
      // Starts at 1 because 0 would make every product 0; inputs 3 and 4 give 12. Empty inputs are
      // skipped.
      outVolt = 1;
      for (size_t i = 0; i < attachPoints.size(); ++i)
        if (const CableEndPoint* plug = InputPlug(i)) outVolt *= plug->volt;
      break;
  }
  if (engine::Text* label = cableVoltText.Get()) label->text = engine::ToString(outVolt);
}

void CableAttachment::UpdateColor() {
  const CableEndPoint* first = InputPlug(0);
  const CableEndPoint* second = InputPlug(1);
  // A mix needs both plugs; with one missing, the colour already shown stays.
  if (!first || !second) return;
  ShowColor(MixColor(first->colorType, second->colorType));
}

void CableAttachment::UpdateSingleColor() {
  const CableEndPoint* plug = FirstFilledInput();
  if (!plug) return;
  ShowColor(SingleColor(plug->colorType));
}

void CableAttachment::ResetColor() {
  if (currentAttachmentCount != 0) {
    UpdateSingleColor();
    return;
  }
  // The output plug keeps the glow it had: only the box goes back to its own colour.
  if (engine::Renderer* shown = attachmentRenderer.Get()) shown->material()->SetColor("_Color", startColor);
}

bool CableAttachment::IsColorOperation() const {
  return operationType == OperationType::ColorMix || operationType == OperationType::ColorFill;
}

CableEndPoint* CableAttachment::InputPlug(size_t index) const {
  // Lets callers ask for inputs 0 and 1 without checking how many sockets the box has.
  if (index >= attachPoints.size()) return nullptr;
  const AttachPoint* socket = attachPoints[index].Get();
  return socket ? socket->cableEndPoint.Get() : nullptr;
}

CableEndPoint* CableAttachment::FirstFilledInput() const {
  if (CableEndPoint* plug = InputPlug(0)) return plug;
  return InputPlug(1);
}

bool CableAttachment::AllInputsFilled() const {
  // The count alone does not prove the inputs are filled, because it drops only on onRemoved; the
  // loop confirms that each plug still exists.
  if (currentAttachmentCount != static_cast<int>(attachPoints.size())) return false;
  for (size_t i = 0; i < attachPoints.size(); ++i)
    if (!InputPlug(i)) return false;
  return true;
}

void CableAttachment::ShowVolt() {
  if (CableEndPoint* output = cableEndPoint.Get()) output->UpdateVolt(outVolt);
  if (engine::Text* label = cableVoltText.Get()) label->text = engine::ToString(outVolt);
  if (!onVoltChanged.IsEmpty()) onVoltChanged.Invoke(outVolt);
}

void CableAttachment::ShowColor(const engine::Rgba& color) {
  if (engine::Renderer* shown = attachmentRenderer.Get()) shown->material()->SetColor("_Color", color);
  if (CableEndPoint* output = cableEndPoint.Get()) output->SetColor(color);
}

// Keys are ordered pairs; the authored table may hold a pair either way round.
engine::Rgba CableAttachment::MixColor(ColorType first, ColorType second) const {
  const ColorMixTable* table = ColorTable();
  if (!table) {
    engine::Log::Error(name() + ": CableAttachment found no GameManager for its colour table");
    return engine::Rgba::Clear();
  }
  if (const auto it = table->find(ColorMixData(first, second)); it != table->end()) return it->second;
  // Reached only when the given order is absent, so that order wins if the table holds both. With
  // neither, the result is clear and nothing is logged, unlike in SingleColor.
  if (const auto it = table->find(ColorMixData(second, first)); it != table->end()) return it->second;
  return engine::Rgba::Clear();
}

engine::Rgba CableAttachment::SingleColor(ColorType color) const {
  const ColorMixTable* table = ColorTable();
  if (!table) {
    engine::Log::Error(name() + ": CableAttachment found no GameManager for its colour table");
    return engine::Rgba::Clear();
  }
  // A single colour is stored as a pair with itself, so Red is looked up as (Red, Red).
  if (const auto it = table->find(ColorMixData(color, color)); it != table->end()) return it->second;
  engine::Log::Error(name() + ": GameManager.colorMix has no entry " + PairName(color, color));
  return engine::Rgba::Clear();
}
